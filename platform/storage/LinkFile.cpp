#include "LinkFile.h"

#include <string.h>
#include <strings.h>

#include "KeyFile.h"

namespace BPrivate {

namespace {

const char kDesktopGroup[] = "Desktop Entry";
const char kShortcutGroup[] = "InternetShortcut";

// KDE writes the address of a link as URL[$e] (the value may name
// environment variables); the plain key comes first.
const std::string*
FindUrl(const KeyFile& file, const char* group, bool ignoreCase)
{
	const char* keys[] = {"URL", "URL[$e]"};
	for (const char* key : keys) {
		const std::string* value = ignoreCase
			? file.FindIgnoringCase(group, key) : file.Find(group, key);
		if (value != NULL && !value->empty())
			return value;
	}
	return NULL;
}

} // namespace

bool
LinkFile::LooksLikeLink(const std::string& head)
{
	size_t start = 0;
	if (head.compare(0, 3, "\xEF\xBB\xBF") == 0)
		start = 3;
	// Comments and blank lines may come before the first group.
	while (start < head.size()) {
		size_t end = head.find('\n', start);
		if (end == std::string::npos)
			end = head.size();
		std::string line = head.substr(start, end - start);
		start = end + 1;
		size_t first = line.find_first_not_of(" \t\r");
		if (first == std::string::npos || line[first] == '#'
			|| line[first] == ';')
			continue;
		// Shortcuts saved by some browsers open with a [DEFAULT] group.
		const char* groups[] = {"[Desktop Entry]", "[InternetShortcut]",
			"[DEFAULT]"};
		for (const char* group : groups) {
			if (strncasecmp(line.c_str() + first, group, strlen(group)) == 0)
				return true;
		}
		return false;
	}
	return false;
}

bool
LinkFile::Read(const std::string& head, std::string* url, std::string* title)
{
	url->clear();
	title->clear();
	if (!LooksLikeLink(head))
		return false;

	KeyFile file;
	if (file.Parse(head) != B_OK)
		return false;

	if (file.HasGroup(kDesktopGroup)) {
		const std::string* type = file.Find(kDesktopGroup, "Type");
		if (type == NULL || *type != "Link")
			return false;
		if (const std::string* value = FindUrl(file, kDesktopGroup, false))
			*url = KeyFile::Unescape(*value);
		if (const std::string* name = file.Find(kDesktopGroup, "Name"))
			*title = KeyFile::Unescape(*name);
		return true;
	}

	// Shortcuts come from a system whose keys ignore case.
	if (const std::string* value = FindUrl(file, kShortcutGroup, true)) {
		*url = *value;
		return true;
	}
	return false;
}

} // namespace BPrivate
