/*
 * ScriptClient: runs a program of the kits and drives it through its
 * scripting socket, for tests of whole programs.
 *
 * Launch() starts the program with $PLATFORM_SCRIPT_SOCKET set to a fresh
 * socket path in a private folder and connects once the program listens.
 * Each request is one JSON line out and one back. The destructor kills a
 * program still running and removes the folder.
 *
 * Owned by one test thread; not thread-safe.
 */
#ifndef _SCRIPT_CLIENT_H
#define _SCRIPT_CLIENT_H

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>


class ScriptClient {
public:
	// Starts argv[0] (a path) with argv; NULL when it cannot be started or
	// never listened (it died, or nothing within timeoutMs).
	static	std::unique_ptr<ScriptClient> Launch(
									std::vector<std::string> argv,
									std::map<std::string, std::string> extraEnv
										= {},
									int timeoutMs = 20000);

								~ScriptClient();

	// One request and its reply. When the connection is gone (the program
	// ended), {"ok": false, "error": ...} with "closed": true.
			nlohmann::json		Request(const nlohmann::json& request);

			nlohmann::json		Windows();
			nlohmann::json		Tree(int window);
			nlohmann::json		Idle();
			nlohmann::json		Click(int window, const std::string& view,
									int index = 0);
			nlohmann::json		Text(int window, const std::string& view,
									const std::string& text,
									bool commit = true, int index = 0);
			nlohmann::json		Choose(int window, const std::string& view,
									const std::string& item, int index = 0);
			nlohmann::json		ChooseIndex(int window,
									const std::string& view, int itemIndex,
									int index = 0);
			nlohmann::json		Press(int window, int button);
			nlohmann::json		Close(int window);
			nlohmann::json		Width(const std::string& font, float size,
									const std::string& text);
			nlohmann::json		Shot(int window, const std::string& path);

	// The id of the first shown window with that title / of the first
	// alert, once there is one; -1 when none comes within timeoutMs or
	// the program ends.
			int					WaitForWindow(const std::string& title,
									int timeoutMs = 20000);
			int					WaitForAlert(int timeoutMs = 20000);

	// The program's exit status (128 + signal when a signal ended it), or
	// -1 when it has not ended within timeoutMs (it is then killed).
			int					WaitForExit(int timeoutMs = 20000);

			pid_t				Pid() const { return fPid; }
			const std::string&	SocketPath() const { return fSocketPath; }

private:
								ScriptClient() = default;
								ScriptClient(const ScriptClient&) = delete;
			ScriptClient&		operator=(const ScriptClient&) = delete;

			bool				_Connect(int timeoutMs);
			bool				_Reap(bool block);
			int					_WaitFor(
									bool (*match)(const nlohmann::json& window,
										const std::string& title),
									const std::string& title, int timeoutMs);

			pid_t				fPid = -1;
			int					fSocket = -1;
			bool				fExited = false;
			int					fExitStatus = -1;
			std::string			fFolder;
			std::string			fSocketPath;
			std::string			fPending;
};


#endif	// _SCRIPT_CLIENT_H
