#include "XdgDirectories.h"

#include <ctype.h>
#include <stdlib.h>

#include "PathUtilities.h"

namespace BPrivate {

namespace {

void
StripTrailingSlashes(std::string* path)
{
	while (path->size() > 1 && path->back() == '/')
		path->pop_back();
}

} // namespace

status_t
XdgDirectories::Home(std::string* path)
{
	const char* home = getenv("HOME");
	if (home == NULL || home[0] != '/')
		return B_ENTRY_NOT_FOUND;
	*path = home;
	StripTrailingSlashes(path);
	return B_OK;
}

status_t
XdgDirectories::UserFolder(const char* variable, const char* fallback,
	std::string* path)
{
	// The base directory specification ignores relative paths.
	const char* value = getenv(variable);
	if (value != NULL && value[0] == '/') {
		*path = value;
		StripTrailingSlashes(path);
		return B_OK;
	}
	std::string home;
	status_t status = Home(&home);
	if (status != B_OK)
		return status;
	*path = (home == "/" ? "" : home) + "/" + fallback;
	return B_OK;
}

status_t
XdgDirectories::ConfigHome(std::string* path)
{
	return UserFolder("XDG_CONFIG_HOME", ".config", path);
}

status_t
XdgDirectories::DataHome(std::string* path)
{
	return UserFolder("XDG_DATA_HOME", ".local/share", path);
}

std::vector<std::string>
XdgDirectories::FolderList(const char* variable, const char* defaults)
{
	std::vector<std::string> folders;
	const char* value = getenv(variable);
	if (value != NULL) {
		for (std::string& folder : Split(value, ':')) {
			if (folder[0] != '/')
				continue;
			StripTrailingSlashes(&folder);
			folders.push_back(folder);
		}
	}
	if (folders.empty())
		folders = Split(defaults, ':');
	return folders;
}

std::vector<std::string>
XdgDirectories::ConfigDirs()
{
	return FolderList("XDG_CONFIG_DIRS", "/etc/xdg");
}

std::vector<std::string>
XdgDirectories::DataDirs()
{
	return FolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<std::string>
XdgDirectories::CurrentDesktops()
{
	std::vector<std::string> desktops;
	const char* value = getenv("XDG_CURRENT_DESKTOP");
	if (value == NULL)
		return desktops;
	for (std::string desktop : Split(value, ':')) {
		for (char& c : desktop)
			c = tolower(static_cast<unsigned char>(c));
		desktops.push_back(desktop);
	}
	return desktops;
}

} // namespace BPrivate
