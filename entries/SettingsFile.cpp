#include "SettingsFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <FindDirectory.h>
#include <Path.h>


status_t
FindSettingsFile(const char* name, bool createFolder, std::string* path)
{
	if (name == NULL || name[0] == '\0')
		return B_BAD_VALUE;
	BPath settings;
	status_t status = find_directory(B_USER_SETTINGS_DIRECTORY, &settings,
		createFolder);
	if (status != B_OK)
		return status;
	status = settings.Append(name);
	if (status != B_OK)
		return status;
	*path = settings.Path();
	return B_OK;
}


int
OpenSettingsForReading(const char* path)
{
	int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return B_FROM_POSIX_ERROR(errno);

	struct stat info;
	status_t status = B_OK;
	if (fstat(fd, &info) != 0)
		status = B_FROM_POSIX_ERROR(errno);
	else if (S_ISDIR(info.st_mode))
		status = B_IS_A_DIRECTORY;
	else if (!S_ISREG(info.st_mode))
		status = B_BAD_TYPE;
	if (status != B_OK) {
		close(fd);
		return status;
	}
	return fd;
}
