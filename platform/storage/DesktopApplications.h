// The freedesktop database of applications: which desktop entry is the
// default for a MIME type, and where a desktop entry's file is.
//
// Follows the MIME applications associations: the mimeapps.list files
// (desktop-specific ones first) of $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
// $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications, in that order;
// "Default Applications" first, then "Added Associations" less "Removed
// Associations", then the desktop entries that list the type in MimeType.
// Only installed applications that GIO would start count. GIO's own lookup
// is not used for the choice: it keeps the folders and lists it read first
// for the life of the process. Nothing is cached here: every call reads the
// files as they are now. Stateless; any thread.
#ifndef STORAGE_DESKTOP_APPLICATIONS_H
#define STORAGE_DESKTOP_APPLICATIONS_H

#include <string>

#include <SupportDefs.h>

namespace BPrivate {

class DesktopApplications {
public:
	// The desktop-file id of the default application for type;
	// B_ENTRY_NOT_FOUND when there is none.
	static status_t DefaultFor(const char* type, std::string* desktopId);

	// The file of the installed application with that desktop-file id;
	// B_ENTRY_NOT_FOUND when none is installed or it is not valid.
	static status_t FindApplication(const char* desktopId, std::string* path);
};

} // namespace BPrivate

#endif // STORAGE_DESKTOP_APPLICATIONS_H
