#include "ScriptServer.h"

#include "ScriptDriver.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>


namespace BPrivate {


static const char* const kSocketVariable = "PLATFORM_SCRIPT_SOCKET";

// How long the exit hook waits for requests being answered. They end
// quickly once the windows are gone; this is a safety net against one
// that waits on a thread stuck at exit.
static const auto kExitGracePeriod = std::chrono::seconds(10);

static std::once_flag sStartOnce;
static std::once_flag sLateHookOnce;
static std::string sSocketPath;
static dev_t sSocketDevice = 0;
static ino_t sSocketInode = 0;


// What the serving threads share with the exit hook. Made once and never
// destroyed: a serving thread may still look at it while the process's
// static objects are being destroyed.
struct ServingState {
	std::mutex					lock;
	std::condition_variable		changed;
	std::atomic<bool>			stopping{false};
	int							listener = -1;
	std::set<int>				connections;
	int							executing = 0;
};


static ServingState&
State()
{
	static ServingState* sState = new ServingState;
	return *sState;
}


// Counts one request as being answered, unless the process is exiting.
class ExecutionGuard {
public:
	ExecutionGuard()
	{
		ServingState& state = State();
		std::lock_guard<std::mutex> guard(state.lock);
		fAdmitted = !state.stopping;
		if (fAdmitted)
			state.executing++;
	}

	~ExecutionGuard()
	{
		if (!fAdmitted)
			return;
		ServingState& state = State();
		std::lock_guard<std::mutex> guard(state.lock);
		state.executing--;
		state.changed.notify_all();
	}

	bool Admitted() const { return fAdmitted; }

private:
	bool						fAdmitted;
};


// Takes a connection in, or refuses it (false) when the process exits.
static bool
AddConnection(int socket)
{
	ServingState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	if (state.stopping)
		return false;
	state.connections.insert(socket);
	return true;
}


static void
RemoveConnection(int socket)
{
	ServingState& state = State();
	{
		std::lock_guard<std::mutex> guard(state.lock);
		state.connections.erase(socket);
	}
	close(socket);
}


// A serving thread stopped by the exit hook waits here for the process to
// end. It must not end itself: what it made on its own thread (the display
// kit's font caches among them) would go with it while the process's last
// checks and destructors still see that memory as in use.
static void
ParkIfStopping()
{
	ServingState& state = State();
	std::unique_lock<std::mutex> guard(state.lock);
	if (!state.stopping)
		return;
	for (;;)
		state.changed.wait(guard);
}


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


static void StopServingAtExit();


// Exit hooks and static objects go in the reverse order of their making:
// registered again once the first request is answered, the hook also runs
// before the objects made since the server started (the display's among
// them) are destroyed. Running it twice does nothing more.
static void
RegisterLateExitHook()
{
	std::call_once(sLateHookOnce, []() { atexit(StopServingAtExit); });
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
	if (!AddConnection(socket)) {
		close(socket);
		ParkIfStopping();
		return;
	}
	_ServeLines(socket);
	RemoveConnection(socket);
	ParkIfStopping();
}


void
ScriptServer::_ServeLines(int socket)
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
					ExecutionGuard execution;
					if (!execution.Admitted())
						return;
					RegisterLateExitHook();
					reply = Answer(pending).dump(-1, ' ', false,
						nlohmann::json::error_handler_t::replace) + "\n";
				}
				if (!reply.empty() && !SendAll(socket, reply))
					return;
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
}


// Runs while the process exits, before the static objects the requests use
// are destroyed: no new connection or request is taken, every connection is
// shut (its thread wakes up and ends), and the requests being answered are
// waited for. Their replies may be lost; nothing else is touched afterwards.
static void
StopServingAtExit()
{
	ServingState& state = State();
	{
		std::unique_lock<std::mutex> guard(state.lock);
		if (state.stopping)
			return;
		state.stopping = true;
		if (state.listener >= 0)
			shutdown(state.listener, SHUT_RDWR);
		for (int connection : state.connections)
			shutdown(connection, SHUT_RDWR);
		state.changed.wait_for(guard, kExitGracePeriod,
			[&state]() { return state.executing == 0; });
	}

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
	{
		std::lock_guard<std::mutex> guard(State().lock);
		State().listener = server;
	}
	atexit(StopServingAtExit);

	std::thread([server]() {
		for (;;) {
			int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
			if (client < 0) {
				int error = errno;
				ParkIfStopping();
				if (error == EINTR || error == ECONNABORTED)
					continue;
				if (error == EMFILE || error == ENFILE || error == ENOBUFS
					|| error == ENOMEM) {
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
