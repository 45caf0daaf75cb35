// Forty selected files on a screen 1,024 pixels tall, in a real X server
// (Xvfb): the window the X server shows stays on the screen, and its
// content, taller than it, scrolls until the last file's button shows.

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include "PictureSearch.h"
#include "ProgramRunner.h"
#include "ScriptClient.h"
#include "ShownWindows.h"
#include "TestHome.h"
#include "VirtualDisplay.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadFile;

namespace {

const int kFiles = 40;
const int kScreenHeight = 1024;


struct Geometry {
	int left = 0;
	int top = 0;
	int width = 0;
	int height = 0;
};


// Where the X server has the window, as xwininfo tells it.
Geometry
WindowGeometry(const std::string& display, const std::string& log)
{
	Geometry geometry;
	EXPECT_EQ(0, integration_test::RunProgram({"xwininfo", "-display", display, "-name",
		desktop_test::kWindowTitle}, {{}, "", log}));
	std::stringstream lines(ReadFile(log));
	const std::map<std::string, int*> fields = {{"Absolute upper-left X:", &geometry.left},
		{"Absolute upper-left Y:", &geometry.top}, {"Width:", &geometry.width},
		{"Height:", &geometry.height}};
	for (std::string line; std::getline(lines, line);) {
		for (const auto& [name, value] : fields) {
			const std::string::size_type at = line.find(name);
			if (at != std::string::npos)
				*value = std::stoi(line.substr(at + name.size()));
		}
	}
	return geometry;
}


TEST(TallWindowTest, StaysOnTheScreenAndScrollsToTheLastFile)
{
	testing_support::VirtualDisplay display;
	if (display.Name().empty())
		GTEST_SKIP() << "Xvfb is not installed or did not start";
	testing_support::TestHome home;
	// Bookmarks: each file's address is its one look-up.
	std::vector<std::string> command = {TANDREL_TRACKER_ADDON, TANDREL_IMAGE};
	for (int file = 1; file <= kFiles; file++) {
		std::string number = std::to_string(file);
		if (file < 10)
			number.insert(number.begin(), '0');
		const std::string path = home.Scratch() + "/bookmarks/page-" + number + ".url";
		ASSERT_TRUE(testing_support::WriteFile(path,
			"[InternetShortcut]\nURL=https://example.org/page-" + number + "\n"));
		command.push_back(path);
	}

	const std::map<std::string, std::string> environment = display.Environment();
	std::unique_ptr<ScriptClient> client;
	int window = -1;
	for (int attempt = 0; attempt < 3 && window < 0; attempt++) {
		client = ScriptClient::Launch(command, environment);
		ASSERT_NE(nullptr, client);
		bool isAlert = false;
		while ((window = desktop_test::NextWindow(*client, &isAlert)) >= 0 && isAlert)
			client->Press(window, 0);
	}
	ASSERT_GE(window, 0) << "no window \"" << desktop_test::kWindowTitle << "\"";

	// The whole content, as the program draws it, and its last file: the
	// header line and the button below it.
	fs::create_directories(TANDREL_ARTIFACTS_DIR);
	const std::string drawn = TANDREL_ARTIFACTS_DIR "/tall-window-content.png";
	ASSERT_TRUE(client->Shot(window, drawn).value("ok", false));
	const QImage content = QImage(QString::fromStdString(drawn))
		.convertToFormat(QImage::Format_RGB32);
	ASSERT_GT(content.height(), kScreenHeight) << "the content would fit the screen";
	const QImage lastFile = content.copy(0, content.height() - 55, 400, 55);

	const Geometry shown = WindowGeometry(display.Name(), home.Root() + "/xwininfo.log");
	ASSERT_GT(shown.height, 0) << ReadFile(home.Root() + "/xwininfo.log");
	EXPECT_GE(shown.top, 0);
	EXPECT_LE(shown.top + shown.height, kScreenHeight);

	// This process looks at the same screen.
	setenv("DISPLAY", display.Name().c_str(), 1);
	setenv("QT_QPA_PLATFORM", "xcb", 1);
	int argc = 1;
	char name[] = "tandrel_tall_window_test";
	char* argv[] = {name, nullptr};
	QGuiApplication screen(argc, argv);
	auto onScreen = [&]() {
		return QGuiApplication::primaryScreen()->grabWindow(0, shown.left, shown.top,
			shown.width, shown.height).toImage().convertToFormat(QImage::Format_RGB32);
	};
	EXPECT_LT(desktop_test::BestShareShown(onScreen(), lastFile), 0.99)
		<< "the last file shows before any scrolling";

	// Page Down, as a user would press it, until the last file shows.
	double share = 0;
	QImage seen;
	for (int press = 0; press < 2 * kFiles && share < 0.99; press++) {
		ASSERT_TRUE(client->Request({{"op", "key"}, {"window", window}, {"keys", "PgDown"}})
			.value("ok", false));
		ASSERT_TRUE(client->Idle().value("ok", false));
		seen = onScreen();
		share = desktop_test::BestShareShown(seen, lastFile);
	}
	seen.save(TANDREL_ARTIFACTS_DIR "/tall-window-scrolled.png");
	EXPECT_GE(share, 0.99) << "the last file's button never shows (see "
		TANDREL_ARTIFACTS_DIR "/tall-window-scrolled.png)";
	client->Close(window);
	EXPECT_EQ(0, client->WaitForExit());
}

} // namespace
