#include "LaunchedProgram.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

using nlohmann::json;

namespace integration_test {

namespace {

// Between two looks at a condition (the socket there, the program ended).
const auto kPollInterval = std::chrono::milliseconds(10);
// A reply that takes longer means the program hangs: give up on it.
const int kReplyTimeoutMs = 30000;

using Clock = std::chrono::steady_clock;

Clock::time_point
DeadlineIn(int timeoutMs)
{
	return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

} // namespace


LaunchedProgram::LaunchedProgram(std::string socketPath)
	:
	fSocketPath(std::move(socketPath))
{
}


LaunchedProgram::~LaunchedProgram()
{
	if (fSocket >= 0)
		close(fSocket);
	if (fPid > 0 && !fExited) {
		kill(fPid, SIGKILL);
		_Reap(true);
	}
	unlink(fSocketPath.c_str());
}


bool
LaunchedProgram::Adopt(pid_t pid, int timeoutMs)
{
	fPid = pid;
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	if (pid <= 0 || fSocketPath.size() >= sizeof(address.sun_path))
		return false;
	memcpy(address.sun_path, fSocketPath.c_str(), fSocketPath.size() + 1);

	const Clock::time_point deadline = DeadlineIn(timeoutMs);
	while (Clock::now() < deadline && !_Reap(false)) {
		int candidate = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (candidate < 0)
			return false;
		if (connect(candidate, reinterpret_cast<const sockaddr*>(&address),
				sizeof(address)) == 0) {
			fSocket = candidate;
			return true;
		}
		close(candidate);
		std::this_thread::sleep_for(kPollInterval);
	}
	return false;
}


json
LaunchedProgram::Request(const json& request)
{
	const json closed = {{"ok", false}, {"error", "the connection is closed"},
		{"closed", true}};
	if (fSocket < 0)
		return closed;
	const std::string line = request.dump() + "\n";
	if (send(fSocket, line.data(), line.size(), MSG_NOSIGNAL)
			!= static_cast<ssize_t>(line.size()))
		return closed;

	std::string::size_type end;
	while ((end = fPending.find('\n')) == std::string::npos) {
		pollfd readable = {fSocket, POLLIN, 0};
		if (poll(&readable, 1, kReplyTimeoutMs) <= 0)
			return closed;
		char buffer[4096];
		ssize_t got = recv(fSocket, buffer, sizeof(buffer), 0);
		if (got <= 0)
			return closed;
		fPending.append(buffer, got);
	}
	const std::string reply = fPending.substr(0, end);
	fPending.erase(0, end + 1);
	json parsed = json::parse(reply, nullptr, false);
	return parsed.is_discarded() ? closed : parsed;
}


int
LaunchedProgram::WaitForWindow(const std::string& title, int timeoutMs)
{
	const Clock::time_point deadline = DeadlineIn(timeoutMs);
	while (Clock::now() < deadline) {
		if (!Request({{"op", "idle"}}).value("ok", false))
			return -1;
		json windows = Request({{"op", "windows"}});
		for (const json& window : windows.value("windows", json::array())) {
			// Once shown, the window may still be filling: wait for that too.
			if (window.value("shown", false) && window.value("title", "") == title)
				return Request({{"op", "idle"}}).value("ok", false) ? window.value("id", -1) : -1;
		}
	}
	return -1;
}


json
LaunchedProgram::Tree(int window)
{
	json reply = Request({{"op", "tree"}, {"window", window}});
	return reply.value("root", json());
}


int
LaunchedProgram::WaitForExit(int timeoutMs)
{
	const Clock::time_point deadline = DeadlineIn(timeoutMs);
	while (!_Reap(false)) {
		if (Clock::now() >= deadline)
			return -1;
		std::this_thread::sleep_for(kPollInterval);
	}
	return fExitStatus;
}


bool
LaunchedProgram::_Reap(bool block)
{
	if (fExited)
		return true;
	int status = 0;
	if (waitpid(fPid, &status, block ? 0 : WNOHANG) != fPid)
		return false;
	fExited = true;
	fExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	return true;
}

} // namespace integration_test
