#include "KeyFile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PathUtilities.h"

namespace BPrivate {

namespace {

std::string
Trim(const std::string& text)
{
	size_t start = text.find_first_not_of(" \t");
	if (start == std::string::npos)
		return std::string();
	size_t end = text.find_last_not_of(" \t");
	return text.substr(start, end - start + 1);
}

} // namespace

status_t
KeyFile::Parse(const std::string& text)
{
	fGroups.clear();
	if (text.find('\0') != std::string::npos)
		return B_BAD_VALUE;

	size_t start = 0;
	// A byte order mark may open the file.
	if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
		start = 3;

	Group* current = NULL;
	while (start < text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(start, end - start);
		start = end + 1;
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		line = Trim(line);

		if (line.empty() || line[0] == '#' || line[0] == ';')
			continue;
		if (line[0] == '[') {
			size_t close = line.find(']');
			if (close == std::string::npos)
				continue;
			std::string name = line.substr(1, close - 1);
			if (_FindGroup(name.c_str(), false) != NULL) {
				// A repeated group is not read again.
				current = NULL;
				continue;
			}
			fGroups.push_back(Group{name, {}});
			current = &fGroups.back();
			continue;
		}
		size_t equals = line.find('=');
		if (current == NULL || equals == std::string::npos || equals == 0)
			continue;
		std::string key = Trim(line.substr(0, equals));
		std::string value = Trim(line.substr(equals + 1));
		if (!IsValidUtf8(value) || key.empty())
			continue;
		bool known = false;
		for (const auto& entry : current->entries) {
			if (entry.first == key) {
				known = true;
				break;
			}
		}
		if (!known)
			current->entries.emplace_back(key, value);
	}
	return B_OK;
}

status_t
KeyFile::Load(const char* path, size_t maxBytes)
{
	fGroups.clear();
	int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
	if (fd < 0)
		return B_FROM_POSIX_ERROR(errno);
	struct stat st;
	if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
		close(fd);
		return B_BAD_VALUE;
	}
	std::string text = ReadHead(fd, maxBytes);
	close(fd);
	return Parse(text);
}

bool
KeyFile::HasGroup(const char* group) const
{
	return _FindGroup(group, false) != NULL;
}

const std::string*
KeyFile::Find(const char* group, const char* key) const
{
	const Group* found = _FindGroup(group, false);
	if (found == NULL)
		return NULL;
	for (const auto& entry : found->entries) {
		if (entry.first == key)
			return &entry.second;
	}
	return NULL;
}

const std::string*
KeyFile::FindIgnoringCase(const char* group, const char* key) const
{
	const Group* found = _FindGroup(group, true);
	if (found == NULL)
		return NULL;
	for (const auto& entry : found->entries) {
		if (strcasecmp(entry.first.c_str(), key) == 0)
			return &entry.second;
	}
	return NULL;
}

std::string
KeyFile::Unescape(const std::string& value)
{
	std::string result;
	result.reserve(value.size());
	for (size_t i = 0; i < value.size(); i++) {
		if (value[i] != '\\' || i + 1 == value.size()) {
			result += value[i];
			continue;
		}
		char next = value[++i];
		switch (next) {
			case 's': result += ' '; break;
			case 'n': result += '\n'; break;
			case 't': result += '\t'; break;
			case 'r': result += '\r'; break;
			case '\\': result += '\\'; break;
			default:
				result += '\\';
				result += next;
				break;
		}
	}
	return result;
}

std::vector<std::string>
KeyFile::SplitList(const std::string& value)
{
	std::vector<std::string> items;
	for (const std::string& item : Split(value, ';')) {
		std::string trimmed = Trim(item);
		if (!trimmed.empty())
			items.push_back(trimmed);
	}
	return items;
}

const KeyFile::Group*
KeyFile::_FindGroup(const char* name, bool ignoreCase) const
{
	for (const Group& group : fGroups) {
		if (ignoreCase ? strcasecmp(group.name.c_str(), name) == 0
				: group.name == name)
			return &group;
	}
	return NULL;
}

} // namespace BPrivate
