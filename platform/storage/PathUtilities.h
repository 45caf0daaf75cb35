// Path, file and text helpers shared by the storage kit's classes.
// Stateless; any thread.
#ifndef STORAGE_PATH_UTILITIES_H
#define STORAGE_PATH_UTILITIES_H

#include <string>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

// Splits path (relative ones are taken from the current folder) into the
// absolute, symbolic-link-free path of its folder and its leaf name. The
// folder must exist; the leaf need not. A path ending in "." or ".." is
// resolved as a whole. The root folder splits into "/" and ".".
status_t ResolveFolderAndLeaf(const char* path, std::string* folder,
	std::string* leaf);

// The path of leaf inside folder ("." names the folder itself).
std::string JoinPath(const std::string& folder, const std::string& leaf);

// ResolveFolderAndLeaf() joined again: the absolute path of the entry, its
// folders' links resolved. With traverse, a final symbolic link is followed
// too, and the entry must exist.
status_t ResolveEntryPath(const char* path, bool traverse,
	std::string* resolved);

// Whether path is absolute and names its entry plainly: no empty, "." or
// ".." component and no slash at its end. Such a path opened as it is
// reaches the entry ResolveEntryPath() would name, though not by the same
// string when one of its folders is a symbolic link.
bool IsPlainAbsolutePath(const char* path);

// The non-empty items of text between separators.
std::vector<std::string> Split(const std::string& text, char separator);

// Whether text is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text);

// Up to maxBytes from the start of the file open as fd, whatever its
// position; fewer when the file is shorter or a read fails.
std::string ReadHead(int fd, size_t maxBytes);

} // namespace BPrivate

#endif // STORAGE_PATH_UTILITIES_H
