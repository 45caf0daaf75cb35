// A program that something else started (a desktop launcher, a file
// manager's way of running a command), driven through its scripting socket.
//
// The caller starts the process, as a child of this one, with
// $PLATFORM_SCRIPT_SOCKET naming SocketPath(), and hands its id to Adopt().
// Requests are one JSON line out and one back. The destructor kills a
// program still running and reaps it. Owned by one test thread.
#ifndef TANDREL_LAUNCHED_PROGRAM_H
#define TANDREL_LAUNCHED_PROGRAM_H

#include <sys/types.h>

#include <string>

#include <nlohmann/json.hpp>

namespace integration_test {

class LaunchedProgram {
public:
	// socketPath: where the program is told to listen.
	explicit					LaunchedProgram(std::string socketPath);
								~LaunchedProgram();

								LaunchedProgram(const LaunchedProgram&) = delete;
			LaunchedProgram&	operator=(const LaunchedProgram&) = delete;

			const std::string&	SocketPath() const { return fSocketPath; }

	// Takes the started process; false when it could not be reached
	// (it ended before it listened, or nothing within timeoutMs).
			bool				Adopt(pid_t pid, int timeoutMs = 20000);

	// One request and its reply; {"ok": false, "closed": true, ...} once
	// the connection is gone (the program ended).
			nlohmann::json		Request(const nlohmann::json& request);

	// The id of the first shown window with that title, once the program
	// is idle again; -1 when none comes within timeoutMs.
			int					WaitForWindow(const std::string& title,
									int timeoutMs = 20000);
	// The root view of a window's tree; null when there is none.
			nlohmann::json		Tree(int window);

	// The exit status, or -1 when it has not ended within timeoutMs.
			int					WaitForExit(int timeoutMs = 20000);

private:
			bool				_Reap(bool block);

			std::string			fSocketPath;
			pid_t				fPid = -1;
			int					fSocket = -1;
			bool				fExited = false;
			int					fExitStatus = -1;
			std::string			fPending;
};

} // namespace integration_test

#endif // TANDREL_LAUNCHED_PROGRAM_H
