// The XDG base directories, read from the environment at every call so that
// a change of $HOME or $XDG_* is seen at once. Stateless; any thread that
// does not change the environment meanwhile.
#ifndef STORAGE_XDG_DIRECTORIES_H
#define STORAGE_XDG_DIRECTORIES_H

#include <string>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

class XdgDirectories {
public:
	// $HOME, when it is an absolute path.
	static status_t Home(std::string* path);
	// The user's folder named by variable when it holds an absolute path,
	// else $HOME joined with fallback (".config", ".local/share", ...).
	static status_t UserFolder(const char* variable, const char* fallback,
		std::string* path);
	static status_t ConfigHome(std::string* path);
	static status_t DataHome(std::string* path);

	// The absolute folders of a colon-separated list variable, or those of
	// defaults when it is unset or holds none.
	static std::vector<std::string> FolderList(const char* variable,
		const char* defaults);
	static std::vector<std::string> ConfigDirs();
	static std::vector<std::string> DataDirs();

	// The lower-cased names of $XDG_CURRENT_DESKTOP.
	static std::vector<std::string> CurrentDesktops();
};

} // namespace BPrivate

#endif // STORAGE_XDG_DIRECTORIES_H
