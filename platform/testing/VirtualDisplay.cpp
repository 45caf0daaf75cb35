#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

extern char** environ;

namespace testing_support {

const char kNoSessionBus[] = "unix:path=/nonexistent/tandrel-test-bus";


bool
InPath(const char* program)
{
	const char* path = getenv("PATH");
	std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
	for (std::string folder; std::getline(folders, folder, ':');) {
		if (access((folder + "/" + program).c_str(), X_OK) == 0)
			return true;
	}
	return false;
}


VirtualDisplay::VirtualDisplay(const char* screen)
{
	if (!InPath("Xvfb"))
		return;
	int pipeEnds[2];
	if (pipe(pipeEnds) != 0)
		return;
	// The server writes its display number to descriptor 3 once it accepts
	// clients.
	const char* argv[] = {"Xvfb", "-displayfd", "3", "-screen", "0", screen,
		"-nolisten", "tcp", nullptr};
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
	posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
	if (posix_spawnp(&fPid, argv[0], &actions, nullptr, const_cast<char**>(argv),
			environ) != 0)
		fPid = -1;
	posix_spawn_file_actions_destroy(&actions);
	close(pipeEnds[1]);

	std::string number;
	pollfd readable = {pipeEnds[0], POLLIN, 0};
	char c;
	while (fPid > 0 && poll(&readable, 1, 30000) > 0 && read(pipeEnds[0], &c, 1) == 1
		&& c != '\n')
		number += c;
	close(pipeEnds[0]);
	if (!number.empty())
		fName = ":" + number;
}


std::map<std::string, std::string>
VirtualDisplay::Environment() const
{
	return {{"DISPLAY", fName}, {"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", ""},
		{"DBUS_SESSION_BUS_ADDRESS", kNoSessionBus}};
}


VirtualDisplay::~VirtualDisplay()
{
	if (fPid > 0) {
		kill(fPid, SIGTERM);
		waitpid(fPid, nullptr, 0);
	}
}

} // namespace testing_support
