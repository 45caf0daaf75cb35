#include "ScriptServer.h"

#include "ScriptDriver.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>


namespace BPrivate {


static const char* const kSocketVariable = "PLATFORM_SCRIPT_SOCKET";

static std::once_flag sStartOnce;
static std::string sSocketPath;
static dev_t sSocketDevice = 0;
static ino_t sSocketInode = 0;


static bool
SendAll(int socket, const std::string& data)
{
	size_t sent = 0;
	while (sent < data.size()) {
		ssize_t count = send(socket, data.data() + sent, data.size() - sent,
			MSG_NOSIGNAL);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return false;
		sent += count;
	}
	return true;
}


static nlohmann::json
Answer(const std::string& line)
{
	nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
	if (request.is_discarded())
		return {{"ok", false}, {"error", "the request is not valid JSON"}};
	try {
		return ScriptDriver::Execute(request);
	} catch (const std::exception& error) {
		// A request must never take the process down with it.
		return {{"ok", false}, {"error", std::string("cannot execute the "
			"request: ") + error.what()}};
	}
}


static std::string
Refusal()
{
	nlohmann::json refusal = {{"ok", false},
		{"error", "request line longer than "
			+ std::to_string(ScriptServer::kMaxLineLength) + " bytes"}};
	return refusal.dump() + "\n";
}


void
ScriptServer::Serve(int socket)
{
	std::string pending;
	bool discarding = false;
	char buffer[65536];
	for (;;) {
		ssize_t count = recv(socket, buffer, sizeof(buffer), 0);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			break;

		size_t start = 0;
		for (size_t i = 0; i < (size_t)count; i++) {
			if (buffer[i] != '\n')
				continue;
			if (!discarding) {
				pending.append(buffer + start, i - start);
				if (!pending.empty() && pending.back() == '\r')
					pending.pop_back();
				std::string reply;
				if (pending.size() > kMaxLineLength)
					reply = Refusal();
				else if (pending.find_first_not_of(" \t") != std::string::npos) {
					reply = Answer(pending).dump(-1, ' ', false,
						nlohmann::json::error_handler_t::replace) + "\n";
				}
				if (!reply.empty() && !SendAll(socket, reply)) {
					close(socket);
					return;
				}
			}
			pending.clear();
			discarding = false;
			start = i + 1;
		}
		if (!discarding)
			pending.append(buffer + start, count - start);
		if (!discarding && pending.size() > kMaxLineLength) {
			// Refused at once; what remains of the line is skipped.
			pending.clear();
			discarding = true;
			if (!SendAll(socket, Refusal()))
				break;
		}
	}
	close(socket);
}


static void
RemoveSocketAtExit()
{
	struct stat info;
	if (lstat(sSocketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)
		&& info.st_dev == sSocketDevice && info.st_ino == sSocketInode)
		unlink(sSocketPath.c_str());
}


// True when something answers at the socket path: another process serves
// there, and it must not be taken over.
static bool
SomeoneListens(const sockaddr_un& address)
{
	int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (probe < 0)
		return false;
	bool listening = connect(probe, (const sockaddr*)&address,
		sizeof(address)) == 0;
	close(probe);
	return listening;
}


static status_t
Listen(const std::string& path)
{
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	if (path.empty() || path.size() >= sizeof(address.sun_path)
		|| path.find('\0') != std::string::npos) {
		fprintf(stderr, "tandrel: %s is not a usable socket path (at most "
			"%zu bytes)\n", kSocketVariable, sizeof(address.sun_path) - 1);
		return B_BAD_VALUE;
	}
	memcpy(address.sun_path, path.c_str(), path.size() + 1);

	struct stat info;
	if (lstat(path.c_str(), &info) == 0) {
		if (!S_ISSOCK(info.st_mode) || SomeoneListens(address)) {
			fprintf(stderr, "tandrel: %s is in use; not listening there\n",
				path.c_str());
			return B_FILE_EXISTS;
		}
		unlink(path.c_str());
	}

	int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (server < 0)
		return B_FROM_POSIX_ERROR(errno);
	// The socket file is made 0600 from the start: nobody else can
	// connect in the moment before a chmod.
	mode_t oldMask = umask(0177);
	int bound = bind(server, (const sockaddr*)&address, sizeof(address));
	int bindError = errno;
	umask(oldMask);
	if (bound != 0 || listen(server, 16) != 0) {
		int error = bound != 0 ? bindError : errno;
		fprintf(stderr, "tandrel: cannot listen at %s: %s\n", path.c_str(),
			strerror(error));
		close(server);
		return B_FROM_POSIX_ERROR(error);
	}
	chmod(path.c_str(), 0600);
	if (lstat(path.c_str(), &info) == 0) {
		sSocketDevice = info.st_dev;
		sSocketInode = info.st_ino;
	}
	sSocketPath = path;
	atexit(RemoveSocketAtExit);

	std::thread([server]() {
		for (;;) {
			int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
			if (client < 0) {
				if (errno == EINTR || errno == ECONNABORTED)
					continue;
				if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS
					|| errno == ENOMEM) {
					// Out of resources for now: give them a moment back.
					poll(nullptr, 0, 100);
					continue;
				}
				break;
			}
			std::thread(ScriptServer::Serve, client).detach();
		}
	}).detach();
	return B_OK;
}


status_t
ScriptServer::Start(const std::string& path)
{
	status_t result = B_NOT_ALLOWED;
	std::call_once(sStartOnce, [&]() { result = Listen(path); });
	return result;
}


namespace {


// Listens from the moment the kits are loaded, when asked to. The variable
// is taken out of the environment so that programs this one starts do not
// try to serve the same path.
struct ScriptServerStarter {
	ScriptServerStarter()
	{
		const char* path = getenv(kSocketVariable);
		if (path == nullptr || path[0] == '\0')
			return;
		std::string socketPath(path);
		unsetenv(kSocketVariable);
		ScriptServer::Start(socketPath);
	}
};

ScriptServerStarter sStarter;


}	// namespace


}	// namespace BPrivate
