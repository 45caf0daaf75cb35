// Where the settings files live, and how they are opened for reading.
#ifndef SETTINGS_FILE_H
#define SETTINGS_FILE_H

#include <string>

#include <SupportDefs.h>

// The path of the file name in the user settings directory. With
// createFolder the directory is created when it is missing.
status_t FindSettingsFile(const char* name, bool createFolder,
	std::string* path);

// Opens path for reading. Only a regular file is opened, so a read can never
// block: a folder gives B_IS_A_DIRECTORY, a pipe or a device B_BAD_TYPE.
// Returns the descriptor, or a negative error code.
int OpenSettingsForReading(const char* path);

#endif // SETTINGS_FILE_H
