// The window on the sample files in a real X server (Xvfb), saved as a
// picture: the picture must show the window's buttons. The pictures stay in
// the build's artifacts/ folder.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "ScriptClient.h"
#include "TestHome.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char kWindowTitle[] = "TandrelOptions";


std::string
FindInPath(const char* program)
{
	const char* path = getenv("PATH");
	std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
	std::string folder;
	while (std::getline(folders, folder, ':')) {
		const std::string candidate = folder + "/" + program;
		if (access(candidate.c_str(), X_OK) == 0)
			return candidate;
	}
	return "";
}


// A virtual X server on a display number of its own choosing, for the
// lifetime of the object.
class VirtualDisplay {
public:
	explicit VirtualDisplay(const std::string& server)
	{
		int pipeEnds[2];
		if (pipe(pipeEnds) != 0)
			return;
		const std::string displayFd = "3";
		const char* argv[] = {server.c_str(), "-displayfd", displayFd.c_str(),
			"-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 3);
		posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
		if (posix_spawn(&fPid, argv[0], &actions, nullptr, const_cast<char**>(argv),
				environ) != 0)
			fPid = -1;
		posix_spawn_file_actions_destroy(&actions);
		close(pipeEnds[1]);

		// The server writes its display number once it accepts clients.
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

	~VirtualDisplay()
	{
		if (fPid > 0) {
			kill(fPid, SIGTERM);
			waitpid(fPid, nullptr, 0);
		}
	}

	// ":N", or empty when the server did not start.
	const std::string& Name() const { return fName; }

private:
	pid_t fPid = -1;
	std::string fName;
};


class ScreenshotTest : public testing::Test {
protected:
	void SetUp() override
	{
		const std::string server = FindInPath("Xvfb");
		if (server.empty())
			GTEST_SKIP() << "Xvfb is not installed";
		fDisplay = std::make_unique<VirtualDisplay>(server);
		ASSERT_FALSE(fDisplay->Name().empty()) << "Xvfb did not start";
		fSamples = fHome.Scratch() + "/samples";
		ASSERT_EQ(0, Run({TANDREL_MAKE_EXAMPLES, fSamples}));
		fs::create_directories(TANDREL_ARTIFACTS_DIR);
	}

	std::map<std::string, std::string> DisplayEnvironment() const
	{
		return {{"DISPLAY", fDisplay->Name()}, {"QT_QPA_PLATFORM", "xcb"}};
	}

	std::vector<std::string> Command() const
	{
		std::vector<std::string> command = {TANDREL_TRACKER_ADDON, TANDREL_IMAGE};
		for (const fs::directory_entry& entry : fs::directory_iterator(fSamples))
			command.push_back(entry.path().string());
		return command;
	}

	// Runs a program on the virtual display to its end; its exit status.
	int Run(const std::vector<std::string>& argv, const std::string& output = "")
	{
		return integration_test::RunProgram(argv,
			{fDisplay ? DisplayEnvironment() : std::map<std::string, std::string>(), "", output});
	}

	testing_support::TestHome fHome;
	std::unique_ptr<VirtualDisplay> fDisplay;
	std::string fSamples;
};


// The next alert or look-up window to show; -1 once the program has ended
// (or, as a safety net, shown nothing for long).
int
NextWindow(ScriptClient& client, bool* isAlert)
{
	for (int look = 0; look < 3000; look++) {
		if (!client.Idle().value("ok", false))
			return -1;
		for (const json& window : client.Windows().value("windows", json::array())) {
			*isAlert = window.value("alert", false);
			// Once shown, a window may still be filling: wait for that too.
			if (window.value("shown", false)
				&& (*isAlert || window.value("title", "") == kWindowTitle))
				return client.Idle().value("ok", false) ? window.value("id", -1) : -1;
		}
	}
	return -1;
}


struct Frame {
	int left, top, right, bottom;
};


// The buttons' frames in window coordinates (each view's frame lies in its
// parent's).
void
CollectButtonFrames(const json& view, int originX, int originY, std::vector<Frame>& frames)
{
	const json& frame = view.at("frame");
	const int left = originX + static_cast<int>(frame[0].get<float>());
	const int top = originY + static_cast<int>(frame[1].get<float>());
	if (view.value("class", "") == "BButton") {
		frames.push_back({left, top, originX + static_cast<int>(frame[2].get<float>()),
			originY + static_cast<int>(frame[3].get<float>())});
	}
	for (const json& child : view.value("children", json::array()))
		CollectButtonFrames(child, left, top, frames);
}


// The share of a frame's pixels (its border left out) that differ from the
// colour most of them have: the drawn label.
double
DrawnShare(const QImage& image, const Frame& frame)
{
	std::map<QRgb, int> counts;
	int total = 0;
	for (int y = frame.top + 3; y <= frame.bottom - 3; y++) {
		for (int x = frame.left + 3; x <= frame.right - 3; x++) {
			counts[image.pixel(x, y)]++;
			total++;
		}
	}
	int most = 0;
	for (const auto& [colour, count] : counts)
		most = std::max(most, count);
	return total == 0 ? 0 : double(total - most) / total;
}


TEST_F(ScreenshotTest, WindowOnTheSamplesShowsItsButtons)
{
	// The first runs of a fresh home install the settings and say so.
	std::unique_ptr<ScriptClient> client;
	int window = -1;
	for (int attempt = 0; attempt < 3 && window < 0; attempt++) {
		client = ScriptClient::Launch(Command(), DisplayEnvironment());
		ASSERT_NE(nullptr, client);
		bool isAlert = false;
		while ((window = NextWindow(*client, &isAlert)) >= 0 && isAlert)
			client->Press(window, 0);
	}
	ASSERT_GE(window, 0) << "no window \"" << kWindowTitle << "\"";
	ASSERT_TRUE(client->Idle().value("ok", false));

	const std::string picture = TANDREL_ARTIFACTS_DIR "/tandrel-window.png";
	ASSERT_TRUE(client->Shot(window, picture).value("ok", false));
	std::vector<Frame> buttons;
	CollectButtonFrames(client->Tree(window).at("root"), 0, 0, buttons);
	client->Close(window);
	EXPECT_EQ(0, client->WaitForExit());

	QImage image(QString::fromStdString(picture));
	ASSERT_FALSE(image.isNull()) << picture;
	// Six samples offer an "Exit" button and at least one look-up each.
	ASSERT_GE(buttons.size(), 7u);
	for (const Frame& button : buttons) {
		ASSERT_LT(button.right, image.width());
		ASSERT_LT(button.bottom, image.height());
		EXPECT_GT(DrawnShare(image, button), 0.02)
			<< "nothing drawn in the button at " << button.left << "," << button.top;
	}
}


TEST_F(ScreenshotTest, SnapshotSavesTheAlertsThenTheWindow)
{
	const std::string picture = TANDREL_ARTIFACTS_DIR "/tandrel-snapshot.png";
	const std::string listing = fHome.Root() + "/saved";
	std::vector<std::string> command = {TANDREL_SNAPSHOT, picture};
	for (const std::string& argument : Command())
		command.push_back(argument);
	ASSERT_EQ(0, Run(command, listing));

	// Each saved picture is named on a line of its own, the window's last
	// (the listing holds the programs' messages too).
	std::vector<std::string> saved;
	std::stringstream lines(testing_support::ReadFile(listing));
	for (std::string line; std::getline(lines, line);) {
		if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0)
			saved.push_back(line);
	}
	ASSERT_FALSE(saved.empty());
	EXPECT_EQ(picture, saved.back());
	for (size_t i = 0; i + 1 < saved.size(); i++)
		EXPECT_NE(std::string::npos, saved[i].find("-alert-" + std::to_string(i + 1)));
	for (const std::string& path : saved)
		EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull()) << path;
	// The window, not an alert: as wide as the window is.
	EXPECT_EQ(541, QImage(QString::fromStdString(picture)).width());
}

} // namespace
