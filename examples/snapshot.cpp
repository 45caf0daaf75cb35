// tandrel-snapshot IMAGE.png PROGRAM [ARGUMENT...]
//
// Runs a program of the kits (tracker-addon on some files, say) under its
// scripting socket, waits until its window "TandrelOptions" has settled, and
// saves that window as a PNG. When the program first answers with an alert
// (the first run installs the settings and asks to try again), the alert is
// saved beside the image, dismissed, and the program run once more.
// Used by the run command on machines without a desktop, under Xvfb.

#include <cstdio>
#include <string>
#include <vector>

#include <ScriptClient.h>

namespace {

const char* kWindowTitle = "TandrelOptions";

// "shots/window.png" -> "shots/window-alert.png"
std::string
AlertImagePath(const std::string& imagePath)
{
	std::string::size_type dot = imagePath.rfind('.');
	if (dot == std::string::npos || imagePath.find('/', dot) != std::string::npos)
		return imagePath + "-alert";
	return imagePath.substr(0, dot) + "-alert" + imagePath.substr(dot);
}

// The first window to appear, alert or not; -1 when the program ended first.
int
WaitForFirstWindow(ScriptClient& client, bool* isAlert)
{
	for (;;) {
		nlohmann::json idle = client.Idle();
		if (!idle.value("ok", false))
			return -1;
		nlohmann::json windows = client.Windows();
		for (const nlohmann::json& window : windows.value("windows", nlohmann::json::array())) {
			if (!window.value("shown", false))
				continue;
			*isAlert = window.value("alert", false);
			if (*isAlert || window.value("title", "") == kWindowTitle)
				return window.value("id", -1);
		}
	}
}

bool
SaveShot(ScriptClient& client, int window, const std::string& path)
{
	nlohmann::json reply = client.Shot(window, path);
	if (reply.value("ok", false))
		return true;
	std::fprintf(stderr, "tandrel-snapshot: cannot save %s: %s\n", path.c_str(),
		reply.value("error", "unknown error").c_str());
	return false;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc < 3) {
		std::fprintf(stderr, "usage: tandrel-snapshot IMAGE.png PROGRAM [ARGUMENT...]\n");
		return 2;
	}
	std::string imagePath = argv[1];
	std::vector<std::string> command(argv + 2, argv + argc);

	for (int attempt = 0; attempt < 2; attempt++) {
		std::unique_ptr<ScriptClient> client = ScriptClient::Launch(command);
		if (!client) {
			std::fprintf(stderr, "tandrel-snapshot: %s did not start\n", command[0].c_str());
			return 1;
		}
		bool isAlert = false;
		int window = WaitForFirstWindow(*client, &isAlert);
		if (window < 0) {
			std::fprintf(stderr, "tandrel-snapshot: %s ended without a window\n",
				command[0].c_str());
			return 1;
		}
		if (isAlert) {
			std::string alertPath = AlertImagePath(imagePath);
			if (SaveShot(*client, window, alertPath))
				std::printf("%s\n", alertPath.c_str());
			client->Press(window, 0);
			client->WaitForExit();
			continue;
		}
		bool saved = SaveShot(*client, window, imagePath);
		if (saved)
			std::printf("%s\n", imagePath.c_str());
		client->Close(window);
		client->WaitForExit();
		return saved ? 0 : 1;
	}
	std::fprintf(stderr, "tandrel-snapshot: %s showed only alerts\n", command[0].c_str());
	return 1;
}
