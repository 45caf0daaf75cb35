// The test window in a real X server: every control is drawn where its
// frame says. The screenshot is kept in the build's artifacts folder.
#include "ScriptClient.h"

#include <gtest/gtest.h>

#include <TestHome.h>

#include <QColor>
#include <QImage>

#include <csignal>
#include <cstdlib>
#include <functional>

#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using nlohmann::json;

extern char** environ;


namespace {


std::string
FindProgram(const char* name)
{
	const char* path = getenv("PATH");
	std::string folders = path != nullptr ? path : "/usr/bin:/bin";
	size_t start = 0;
	while (start <= folders.size()) {
		size_t end = folders.find(':', start);
		if (end == std::string::npos)
			end = folders.size();
		std::string candidate = folders.substr(start, end - start) + "/" + name;
		if (access(candidate.c_str(), X_OK) == 0)
			return candidate;
		start = end + 1;
	}
	return std::string();
}


// An Xvfb of the test's own, on the display number it picks itself.
class VirtualX {
public:
	~VirtualX()
	{
		if (fPid > 0) {
			kill(fPid, SIGTERM);
			waitpid(fPid, nullptr, 0);
		}
	}

	bool Start(const std::string& program)
	{
		int fds[2];
		if (pipe(fds) != 0)
			return false;
		std::string fd = std::to_string(fds[1]);
		const char* argv[] = {program.c_str(), "-displayfd", fd.c_str(),
			"-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr};
		int result = posix_spawn(&fPid, program.c_str(), nullptr, nullptr,
			const_cast<char**>(argv), environ);
		close(fds[1]);
		if (result != 0) {
			close(fds[0]);
			return false;
		}
		// Xvfb writes the number once it accepts clients.
		std::string number;
		pollfd wait = {fds[0], POLLIN, 0};
		while (poll(&wait, 1, 30000) == 1) {
			char c;
			if (read(fds[0], &c, 1) != 1 || c == '\n')
				break;
			number += c;
		}
		close(fds[0]);
		fDisplay = ":" + number;
		return !number.empty();
	}

	const std::string& Name() const { return fDisplay; }

private:
	pid_t fPid = -1;
	std::string fDisplay;
};


TEST(ScreenshotTest, ControlsAreDrawnWhereTheirFramesSay)
{
	std::string xvfb = FindProgram("Xvfb");
	if (xvfb.empty())
		GTEST_SKIP() << "Xvfb is not installed";
	testing_support::TestHome home;
	VirtualX server;
	ASSERT_TRUE(server.Start(xvfb));

	std::unique_ptr<ScriptClient> client = ScriptClient::Launch(
		{SCRIPT_TEST_PROGRAM},
		{{"DISPLAY", server.Name()}, {"QT_QPA_PLATFORM", "xcb"}});
	ASSERT_NE(client, nullptr);
	int window = client->WaitForWindow("Script test");
	ASSERT_GT(window, 0);
	ASSERT_TRUE(client->Idle()["ok"].get<bool>());

	mkdir(ARTIFACT_DIRECTORY, 0755);
	std::string path = std::string(ARTIFACT_DIRECTORY)
		+ "/script-test-window-xvfb.png";
	ASSERT_TRUE(client->Shot(window, path)["ok"].get<bool>());
	QImage image(QString::fromStdString(path));
	ASSERT_FALSE(image.isNull());
	EXPECT_EQ(image.width(), 400);
	EXPECT_EQ(image.height(), 240);

	json tree = client->Tree(window);
	ASSERT_TRUE(tree["ok"].get<bool>());
	const QColor background(226, 236, 226);

	// Every control, in window coordinates: something is drawn inside its
	// frame, and the box shows just outside its left edge.
	int checked = 0;
	std::function<void(const json&, float, float)> walk
		= [&](const json& view, float x, float y) {
			float left = x + view["frame"][0].get<float>();
			float top = y + view["frame"][1].get<float>();
			float right = x + view["frame"][2].get<float>();
			float bottom = y + view["frame"][3].get<float>();
			std::string name = view["name"];
			if (view["class"] != "BBox" && view["class"] != "BWindow") {
				int middle = (int)((top + bottom) / 2);
				EXPECT_EQ(image.pixelColor((int)left - 1, middle), background)
					<< name;
				bool drawn = false;
				for (int px = (int)left; px <= (int)right && !drawn; px++) {
					for (int py = (int)top; py <= (int)bottom && !drawn; py++)
						drawn = image.pixelColor(px, py) != background;
				}
				EXPECT_TRUE(drawn) << name;
				checked++;
			}
			for (const json& child : view["children"])
				walk(child, left, top);
		};
	for (const json& child : tree["root"]["children"])
		walk(child, 0, 0);
	EXPECT_EQ(checked, 8);

	// The string view fills its frame with its own colour, exactly.
	EXPECT_EQ(image.pixelColor(10, 10), QColor(217, 15, 217));
	EXPECT_EQ(image.pixelColor(389, 30), QColor(217, 15, 217));
	EXPECT_EQ(image.pixelColor(390, 31), background);
	// The fancy border is darker than the box at its edge.
	EXPECT_LT(image.pixelColor(0, 120).lightness(), background.lightness());

	// Working the window through the socket under X works the same.
	ASSERT_TRUE(client->Click(window, "press")["ok"].get<bool>());
	json status = client->Tree(window)["root"]["children"][0]["children"][0];
	EXPECT_EQ(status["text"], "pressed");
}


}	// namespace
