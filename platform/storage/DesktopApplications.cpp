#include "DesktopApplications.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <vector>

#include <DesktopEntry.h>

#include "KeyFile.h"
#include "XdgDirectories.h"

namespace BPrivate {

namespace {

const char kDefaultGroup[] = "Default Applications";
const char kAddedGroup[] = "Added Associations";
const char kRemovedGroup[] = "Removed Associations";
const size_t kMaxListBytes = 1024 * 1024;
// Applications folders may hold subfolders (the id then joins them with
// '-'); a few levels are plenty.
const int kMaxFolderDepth = 3;

std::string
LowerCase(std::string text)
{
	for (char& c : text)
		c = tolower(static_cast<unsigned char>(c));
	return text;
}

bool
HasSuffix(const std::string& text, const char* suffix)
{
	size_t length = strlen(suffix);
	return text.size() >= length
		&& text.compare(text.size() - length, length, suffix) == 0;
}

std::vector<std::string>
ApplicationFolders()
{
	std::vector<std::string> folders;
	std::string dataHome;
	if (XdgDirectories::DataHome(&dataHome) == B_OK)
		folders.push_back(dataHome + "/applications");
	for (const std::string& folder : XdgDirectories::DataDirs())
		folders.push_back(folder + "/applications");
	return folders;
}

std::vector<std::string>
AssociationLists()
{
	std::vector<std::string> folders;
	std::string configHome;
	if (XdgDirectories::ConfigHome(&configHome) == B_OK)
		folders.push_back(configHome);
	for (const std::string& folder : XdgDirectories::ConfigDirs())
		folders.push_back(folder);
	for (const std::string& folder : ApplicationFolders())
		folders.push_back(folder);

	std::vector<std::string> desktops = XdgDirectories::CurrentDesktops();
	std::vector<std::string> lists;
	for (const std::string& folder : folders) {
		for (const std::string& desktop : desktops)
			lists.push_back(folder + "/" + desktop + "-mimeapps.list");
		lists.push_back(folder + "/mimeapps.list");
	}
	return lists;
}

// A desktop entry as the launcher reads it: an application is valid when
// GIO, which starts it, takes it (a well-formed entry of Type=Application
// whose TryExec program is there), it has a command line, and it is not
// hidden.
bool
IsValidApplication(const DesktopEntry& entry)
{
	return entry.InitCheck() == B_OK && !entry.IsHidden()
		&& entry.HasCommandLine();
}

// The file of desktop id in one applications folder: "a-b.desktop" may be
// a-b.desktop or a/b.desktop there.
bool
FindInFolder(const std::string& folder, const std::string& id, int depth,
	std::string* path)
{
	std::string direct = folder + "/" + id;
	struct stat st;
	if (stat(direct.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
		*path = direct;
		return true;
	}
	if (depth >= kMaxFolderDepth)
		return false;
	for (size_t dash = id.find('-'); dash != std::string::npos;
			dash = id.find('-', dash + 1)) {
		std::string subfolder = folder + "/" + id.substr(0, dash);
		if (stat(subfolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)
			&& FindInFolder(subfolder, id.substr(dash + 1), depth + 1, path))
			return true;
	}
	return false;
}

bool
IsInstalled(const std::string& id, std::string* path)
{
	if (id.empty() || id.find('/') != std::string::npos || id[0] == '.'
		|| !HasSuffix(id, ".desktop"))
		return false;
	// The first folder that has the id decides, valid or not: a user's
	// entry hides the system's one of the same id.
	for (const std::string& folder : ApplicationFolders()) {
		std::string candidate;
		if (!FindInFolder(folder, id, 0, &candidate))
			continue;
		if (!IsValidApplication(DesktopEntry(candidate.c_str())))
			return false;
		*path = candidate;
		return true;
	}
	return false;
}

const std::string*
FindType(const KeyFile& list, const char* group, const std::string& type)
{
	return list.FindIgnoringCase(group, type.c_str());
}

// Every desktop id below folder, with the path of its file, sorted by id.
void
ListFolder(const std::string& folder, const std::string& prefix, int depth,
	std::vector<std::pair<std::string, std::string>>* entries)
{
	DIR* dir = opendir(folder.c_str());
	if (dir == NULL)
		return;
	while (struct dirent* item = readdir(dir)) {
		std::string name = item->d_name;
		if (name[0] == '.')
			continue;
		std::string path = folder + "/" + name;
		struct stat st;
		if (stat(path.c_str(), &st) != 0)
			continue;
		if (S_ISDIR(st.st_mode) && depth < kMaxFolderDepth)
			ListFolder(path, prefix + name + "-", depth + 1, entries);
		else if (S_ISREG(st.st_mode) && HasSuffix(name, ".desktop"))
			entries->emplace_back(prefix + name, path);
	}
	closedir(dir);
}

bool
FindDeclaringApplication(const std::string& type,
	const std::set<std::string>& removed, std::string* desktopId)
{
	std::set<std::string> seen;
	for (const std::string& folder : ApplicationFolders()) {
		std::vector<std::pair<std::string, std::string>> entries;
		ListFolder(folder, "", 0, &entries);
		std::sort(entries.begin(), entries.end());
		for (const auto& [id, path] : entries) {
			if (!seen.insert(id).second || removed.count(id) != 0)
				continue;
			DesktopEntry entry(path.c_str());
			if (IsValidApplication(entry) && entry.Declares(type.c_str())) {
				*desktopId = id;
				return true;
			}
		}
	}
	return false;
}

} // namespace

status_t
DesktopApplications::DefaultFor(const char* typeName, std::string* desktopId)
{
	if (typeName == NULL || typeName[0] == '\0')
		return B_BAD_VALUE;
	std::string type = LowerCase(typeName);

	std::vector<KeyFile> lists;
	for (const std::string& path : AssociationLists()) {
		KeyFile list;
		if (list.Load(path.c_str(), kMaxListBytes) == B_OK)
			lists.push_back(std::move(list));
	}

	std::string ignored;
	for (const KeyFile& list : lists) {
		const std::string* defaults = FindType(list, kDefaultGroup, type);
		if (defaults == NULL)
			continue;
		for (const std::string& id : KeyFile::SplitList(*defaults)) {
			if (IsInstalled(id, &ignored)) {
				*desktopId = id;
				return B_OK;
			}
		}
	}

	// A removal hides an association of the same or a less important list.
	std::set<std::string> removed;
	for (const KeyFile& list : lists) {
		if (const std::string* added = FindType(list, kAddedGroup, type)) {
			for (const std::string& id : KeyFile::SplitList(*added)) {
				if (removed.count(id) == 0 && IsInstalled(id, &ignored)) {
					*desktopId = id;
					return B_OK;
				}
			}
		}
		if (const std::string* gone = FindType(list, kRemovedGroup, type)) {
			for (const std::string& id : KeyFile::SplitList(*gone))
				removed.insert(id);
		}
	}

	return FindDeclaringApplication(type, removed, desktopId)
		? B_OK : B_ENTRY_NOT_FOUND;
}

status_t
DesktopApplications::FindApplication(const char* desktopId, std::string* path)
{
	if (desktopId == NULL)
		return B_BAD_VALUE;
	return IsInstalled(desktopId, path) ? B_OK : B_ENTRY_NOT_FOUND;
}

} // namespace BPrivate
