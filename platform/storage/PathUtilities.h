// Path helpers shared by the storage kit's classes.
#ifndef STORAGE_PATH_UTILITIES_H
#define STORAGE_PATH_UTILITIES_H

#include <string>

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

} // namespace BPrivate

#endif // STORAGE_PATH_UTILITIES_H
