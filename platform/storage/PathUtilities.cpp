#include "PathUtilities.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <StorageDefs.h>

namespace BPrivate {

namespace {

status_t
RealPath(const std::string& path, std::string* resolved)
{
	char* result = realpath(path.c_str(), NULL);
	if (result == NULL)
		return B_FROM_POSIX_ERROR(errno);
	*resolved = result;
	free(result);
	return B_OK;
}

status_t
MakeAbsolute(const char* path, std::string* absolute)
{
	if (path[0] == '/') {
		*absolute = path;
		return B_OK;
	}
	char* current = getcwd(NULL, 0);
	if (current == NULL)
		return B_FROM_POSIX_ERROR(errno);
	*absolute = current;
	free(current);
	*absolute += '/';
	*absolute += path;
	return B_OK;
}

void
SplitLast(const std::string& path, std::string* folder, std::string* leaf)
{
	size_t slash = path.rfind('/');
	*leaf = path.substr(slash + 1);
	*folder = slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

status_t
ResolveFolderAndLeaf(const char* path, std::string* folder, std::string* leaf)
{
	if (path == NULL || path[0] == '\0')
		return B_BAD_VALUE;

	std::string absolute;
	status_t status = MakeAbsolute(path, &absolute);
	if (status != B_OK)
		return status;
	while (absolute.size() > 1 && absolute.back() == '/')
		absolute.pop_back();
	if (absolute.size() >= B_PATH_NAME_LENGTH * 4)
		return B_NAME_TOO_LONG;

	std::string parent;
	std::string name;
	SplitLast(absolute, &parent, &name);

	if (name.empty() || name == "." || name == "..") {
		std::string resolved;
		status = RealPath(absolute, &resolved);
		if (status != B_OK)
			return status;
		if (resolved == "/") {
			// assign(1, ...) rather than one-byte literals: GCC 12 warns
			// wrongly (-Wrestrict) about copying those at -O3.
			folder->assign(1, '/');
			leaf->assign(1, '.');
			return B_OK;
		}
		SplitLast(resolved, folder, leaf);
		return B_OK;
	}

	if (name.size() >= B_FILE_NAME_LENGTH)
		return B_NAME_TOO_LONG;

	std::string resolvedParent;
	status = RealPath(parent, &resolvedParent);
	if (status != B_OK)
		return status;
	struct stat parentStat;
	if (stat(resolvedParent.c_str(), &parentStat) != 0)
		return B_FROM_POSIX_ERROR(errno);
	if (!S_ISDIR(parentStat.st_mode))
		return B_NOT_A_DIRECTORY;

	*folder = resolvedParent;
	*leaf = name;
	return B_OK;
}

status_t
ResolveEntryPath(const char* path, bool traverse, std::string* resolved)
{
	std::string folder;
	std::string leaf;
	status_t status = ResolveFolderAndLeaf(path, &folder, &leaf);
	if (status != B_OK)
		return status;
	std::string full = JoinPath(folder, leaf);
	// The folder is resolved already, so unless the leaf is a link the path
	// is as realpath() would make it.
	struct stat st;
	if (!traverse || (lstat(full.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))) {
		*resolved = full;
		return B_OK;
	}
	return RealPath(full, resolved);
}

bool
IsPlainAbsolutePath(const char* path)
{
	if (path == NULL || path[0] != '/' || path[1] == '\0')
		return false;
	const char* component = path + 1;
	while (true) {
		const char* end = strchrnul(component, '/');
		size_t length = end - component;
		if (length == 0 || (length == 1 && component[0] == '.')
			|| (length == 2 && component[0] == '.' && component[1] == '.'))
			return false;
		if (*end == '\0')
			return true;
		component = end + 1;
	}
}

std::vector<std::string>
Split(const std::string& text, char separator)
{
	std::vector<std::string> items;
	size_t start = 0;
	while (start <= text.size()) {
		size_t end = text.find(separator, start);
		if (end == std::string::npos)
			end = text.size();
		if (end > start)
			items.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return items;
}

bool
IsValidUtf8(const std::string& text)
{
	size_t i = 0;
	while (i < text.size()) {
		unsigned char byte = text[i];
		int following;
		uint32 codePoint;
		if (byte < 0x80) {
			i++;
			continue;
		} else if ((byte & 0xE0) == 0xC0) {
			following = 1;
			codePoint = byte & 0x1F;
		} else if ((byte & 0xF0) == 0xE0) {
			following = 2;
			codePoint = byte & 0x0F;
		} else if ((byte & 0xF8) == 0xF0) {
			following = 3;
			codePoint = byte & 0x07;
		} else
			return false;
		if (i + following >= text.size())
			return false;
		for (int k = 1; k <= following; k++) {
			unsigned char next = text[i + k];
			if ((next & 0xC0) != 0x80)
				return false;
			codePoint = (codePoint << 6) | (next & 0x3F);
		}
		static const uint32 kSmallest[] = {0, 0x80, 0x800, 0x10000};
		if (codePoint < kSmallest[following] || codePoint > 0x10FFFF
			|| (codePoint >= 0xD800 && codePoint <= 0xDFFF))
			return false;
		i += following + 1;
	}
	return true;
}

std::string
ReadHead(int fd, size_t maxBytes)
{
	std::string head(maxBytes, '\0');
	size_t filled = 0;
	while (filled < maxBytes) {
		ssize_t count = pread(fd, head.data() + filled, maxBytes - filled,
			filled);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			break;
		filled += count;
	}
	head.resize(filled);
	return head;
}

std::string
JoinPath(const std::string& folder, const std::string& leaf)
{
	if (leaf == "." || leaf.empty())
		return folder;
	if (folder == "/")
		return "/" + leaf;
	return folder + "/" + leaf;
}

} // namespace BPrivate
