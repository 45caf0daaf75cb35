#include "ScriptClient.h"

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>


extern char** environ;

using nlohmann::json;


namespace {


const char* const kSocketVariable = "PLATFORM_SCRIPT_SOCKET";
// Between two looks at a condition the client waits for (the socket to
// appear, the program to end): how long to give the program meanwhile.
const int kPollIntervalMs = 10;


class Deadline {
public:
	explicit Deadline(int timeoutMs)
		:
		fEnd(std::chrono::steady_clock::now()
			+ std::chrono::milliseconds(timeoutMs))
	{
	}

	bool Passed() const { return std::chrono::steady_clock::now() >= fEnd; }

private:
	std::chrono::steady_clock::time_point fEnd;
};


json
Closed()
{
	return json{{"ok", false}, {"error", "the connection is closed"},
		{"closed", true}};
}


}	// namespace


std::unique_ptr<ScriptClient>
ScriptClient::Launch(std::vector<std::string> argv,
	std::map<std::string, std::string> extraEnv, int timeoutMs)
{
	if (argv.empty())
		return nullptr;

	std::unique_ptr<ScriptClient> client(new ScriptClient);
	const char* tmp = getenv("TMPDIR");
	std::string folder = std::string(tmp != nullptr && tmp[0] != '\0'
		? tmp : "/tmp") + "/tandrel-script-XXXXXX";
	if (mkdtemp(folder.data()) == nullptr)
		return nullptr;
	client->fFolder = folder;
	client->fSocketPath = folder + "/socket";

	// The environment: ours, with the socket and the extras in place.
	std::map<std::string, std::string> variables;
	for (char** entry = environ; *entry != nullptr; entry++) {
		const char* equals = strchr(*entry, '=');
		if (equals != nullptr)
			variables[std::string(*entry, equals - *entry)] = equals + 1;
	}
	for (auto& [name, value] : extraEnv)
		variables[name] = value;
	variables[kSocketVariable] = client->fSocketPath;

	std::vector<std::string> environment;
	for (auto& [name, value] : variables)
		environment.push_back(name + "=" + value);
	std::vector<char*> environmentPointers;
	for (std::string& entry : environment)
		environmentPointers.push_back(entry.data());
	environmentPointers.push_back(nullptr);
	std::vector<char*> argumentPointers;
	for (std::string& argument : argv)
		argumentPointers.push_back(argument.data());
	argumentPointers.push_back(nullptr);

	// The program dies with the test that started it, even when the test
	// crashes: a program left running would keep the test's output open.
	pid_t parent = getpid();
	pid_t pid = fork();
	if (pid < 0)
		return nullptr;
	if (pid == 0) {
		prctl(PR_SET_PDEATHSIG, SIGKILL);
		if (getppid() != parent)
			_exit(127);
		execve(argv[0].c_str(), argumentPointers.data(),
			environmentPointers.data());
		_exit(127);
	}
	client->fPid = pid;

	if (!client->_Connect(timeoutMs))
		return nullptr;
	return client;
}


ScriptClient::~ScriptClient()
{
	if (fSocket >= 0)
		close(fSocket);
	if (fPid > 0 && !fExited) {
		kill(fPid, SIGKILL);
		_Reap(true);
	}
	if (!fSocketPath.empty())
		unlink(fSocketPath.c_str());
	if (!fFolder.empty())
		rmdir(fFolder.c_str());
}


bool
ScriptClient::_Connect(int timeoutMs)
{
	sockaddr_un address = {};
	address.sun_family = AF_UNIX;
	if (fSocketPath.size() >= sizeof(address.sun_path))
		return false;
	memcpy(address.sun_path, fSocketPath.c_str(), fSocketPath.size() + 1);

	Deadline deadline(timeoutMs);
	for (;;) {
		int candidate = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (candidate < 0)
			return false;
		if (connect(candidate, (const sockaddr*)&address,
				sizeof(address)) == 0) {
			fSocket = candidate;
			return true;
		}
		close(candidate);
		if (_Reap(false) || deadline.Passed())
			return false;
		poll(nullptr, 0, kPollIntervalMs);
	}
}


bool
ScriptClient::_Reap(bool block)
{
	if (fExited)
		return true;
	int status = 0;
	pid_t result;
	do {
		result = waitpid(fPid, &status, block ? 0 : WNOHANG);
	} while (result < 0 && errno == EINTR);
	if (result != fPid)
		return false;
	fExited = true;
	if (WIFEXITED(status))
		fExitStatus = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		fExitStatus = 128 + WTERMSIG(status);
	return true;
}


json
ScriptClient::Request(const json& request)
{
	if (fSocket < 0)
		return Closed();
	std::string line = request.dump() + "\n";
	size_t sent = 0;
	while (sent < line.size()) {
		ssize_t count = send(fSocket, line.data() + sent, line.size() - sent,
			MSG_NOSIGNAL);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return Closed();
		sent += count;
	}

	for (;;) {
		size_t end = fPending.find('\n');
		if (end != std::string::npos) {
			std::string reply = fPending.substr(0, end);
			fPending.erase(0, end + 1);
			json parsed = json::parse(reply, nullptr, false);
			if (parsed.is_discarded())
				return json{{"ok", false}, {"error", "unreadable reply"}};
			return parsed;
		}
		char buffer[65536];
		ssize_t count = recv(fSocket, buffer, sizeof(buffer), 0);
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0) {
			close(fSocket);
			fSocket = -1;
			return Closed();
		}
		fPending.append(buffer, count);
	}
}


json
ScriptClient::Windows()
{
	return Request({{"op", "windows"}});
}


json
ScriptClient::Tree(int window)
{
	return Request({{"op", "tree"}, {"window", window}});
}


json
ScriptClient::Idle()
{
	return Request({{"op", "idle"}});
}


json
ScriptClient::Click(int window, const std::string& view, int index)
{
	return Request({{"op", "click"}, {"window", window}, {"view", view},
		{"index", index}});
}


json
ScriptClient::Text(int window, const std::string& view,
	const std::string& text, bool commit, int index)
{
	return Request({{"op", "text"}, {"window", window}, {"view", view},
		{"text", text}, {"commit", commit}, {"index", index}});
}


json
ScriptClient::Choose(int window, const std::string& view,
	const std::string& item, int index)
{
	return Request({{"op", "choose"}, {"window", window}, {"view", view},
		{"item", item}, {"index", index}});
}


json
ScriptClient::ChooseIndex(int window, const std::string& view, int itemIndex,
	int index)
{
	return Request({{"op", "choose"}, {"window", window}, {"view", view},
		{"item_index", itemIndex}, {"index", index}});
}


json
ScriptClient::Press(int window, int button)
{
	return Request({{"op", "press"}, {"window", window}, {"button", button}});
}


json
ScriptClient::Close(int window)
{
	return Request({{"op", "close"}, {"window", window}});
}


json
ScriptClient::Width(const std::string& font, float size,
	const std::string& text)
{
	return Request({{"op", "width"}, {"font", font}, {"size", size},
		{"text", text}});
}


json
ScriptClient::Shot(int window, const std::string& path)
{
	return Request({{"op", "shot"}, {"window", window}, {"path", path}});
}


int
ScriptClient::_WaitFor(bool (*match)(const json& window,
	const std::string& title), const std::string& title, int timeoutMs)
{
	Deadline deadline(timeoutMs);
	for (;;) {
		json idle = Idle();
		if (idle.value("closed", false))
			return -1;
		json windows = Windows();
		if (windows.value("closed", false))
			return -1;
		if (windows.value("ok", false)) {
			for (const json& window : windows["windows"]) {
				if (match(window, title))
					return window.value("id", -1);
			}
		}
		if (deadline.Passed())
			return -1;
		poll(nullptr, 0, kPollIntervalMs);
	}
}


int
ScriptClient::WaitForWindow(const std::string& title, int timeoutMs)
{
	return _WaitFor([](const json& window, const std::string& wanted) {
		return window.value("title", std::string()) == wanted
			&& window.value("shown", false) && !window.value("alert", false);
	}, title, timeoutMs);
}


int
ScriptClient::WaitForAlert(int timeoutMs)
{
	return _WaitFor([](const json& window, const std::string&) {
		return window.value("alert", false);
	}, std::string(), timeoutMs);
}


int
ScriptClient::WaitForExit(int timeoutMs)
{
	if (fPid <= 0)
		return -1;
	Deadline deadline(timeoutMs);
	while (!_Reap(false)) {
		if (deadline.Passed()) {
			kill(fPid, SIGKILL);
			_Reap(true);
			return -1;
		}
		poll(nullptr, 0, kPollIntervalMs);
	}
	return fExitStatus;
}
