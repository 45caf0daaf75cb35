// A lenient reader of "key=value" files in [groups]: desktop entries,
// mimeapps.list, .url shortcuts.
//
// Lines may end in CR LF; blank lines and lines starting with '#' or ';' are
// comments; lines that are neither a group header nor a key are skipped.
// Keys and values are trimmed of surrounding blanks. When a group or a key
// comes twice, the first one counts. Text with a zero byte is refused, and
// values that are not valid UTF-8 are dropped. A plain value, owned by its
// user.
#ifndef STORAGE_KEY_FILE_H
#define STORAGE_KEY_FILE_H

#include <string>
#include <utility>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

class KeyFile {
public:
	// B_BAD_VALUE for text that is not a key file at all.
	status_t Parse(const std::string& text);
	// Reads at most maxBytes of the file at path and parses them.
	status_t Load(const char* path, size_t maxBytes);

	bool HasGroup(const char* group) const;
	// NULL when the group or the key is missing.
	const std::string* Find(const char* group, const char* key) const;
	// Group names compare case-insensitively when asked.
	const std::string* FindIgnoringCase(const char* group,
		const char* key) const;

	// Decodes the escapes of a desktop entry's string values: \s \n \t \r \\.
	static std::string Unescape(const std::string& value);
	// Splits a list value at ';', dropping empty items.
	static std::vector<std::string> SplitList(const std::string& value);

private:
	struct Group {
		std::string name;
		std::vector<std::pair<std::string, std::string>> entries;
	};

	const Group* _FindGroup(const char* name, bool ignoreCase) const;

	std::vector<Group> fGroups;
};

} // namespace BPrivate

#endif // STORAGE_KEY_FILE_H
