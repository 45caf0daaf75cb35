// test-browser: records how it was started.
//
// Appends one record with every argument, byte for byte, to the file that
// $TEST_BROWSER_LOG names (see TestBrowserLog.h), then exits 0. Without that
// variable, or when the record cannot be written, it says so and exits 1.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "TestBrowserLog.h"


int
main(int argc, char** argv)
{
	const char* logPath = getenv("TEST_BROWSER_LOG");
	if (logPath == NULL || logPath[0] == '\0') {
		fprintf(stderr, "test-browser: TEST_BROWSER_LOG is not set\n");
		return 1;
	}
	std::vector<std::string> arguments(argv + 1, argv + argc);
	std::string record = testing_support::FormatBrowserRecord(arguments);

	int fd = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
	if (fd < 0) {
		fprintf(stderr, "test-browser: cannot open %s: %s\n", logPath,
			strerror(errno));
		return 1;
	}
	// One write under the lock: a reader never sees two records mixed.
	flock(fd, LOCK_EX);
	ssize_t written = write(fd, record.data(), record.size());
	flock(fd, LOCK_UN);
	close(fd);
	if (written != static_cast<ssize_t>(record.size())) {
		fprintf(stderr, "test-browser: cannot write %s\n", logPath);
		return 1;
	}
	return 0;
}
