// The README's picture of the window (docs/tandrel-window.png) is the
// current build's: the window on the sample files, in a fresh home (so with
// the default entries), drawn now in a virtual X server, looks as the
// picture does. Only the file header lines may differ: they name the folder
// the samples lie in. scripts/screenshots.sh makes the picture anew.

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "ScriptClient.h"
#include "ShownWindows.h"
#include "TestHome.h"
#include "VirtualDisplay.h"

namespace fs = std::filesystem;
using nlohmann::json;
using desktop_test::kWindowTitle;
using desktop_test::NextWindow;

namespace {

// What the README's picture may differ in, pixels out of all of them
// outside the header lines: none, but for a stray pixel of smoothing.
const double kMostDiffering = 0.001;


// The frames, in window coordinates, of the views of that name.
void
CollectFrames(const json& view, int originX, int originY, const std::string& name,
	std::vector<QRect>& frames)
{
	const json& frame = view.at("frame");
	const int left = originX + static_cast<int>(frame[0].get<float>());
	const int top = originY + static_cast<int>(frame[1].get<float>());
	if (view.value("name", "") == name) {
		frames.push_back(QRect(QPoint(left, top), QPoint(
			originX + static_cast<int>(frame[2].get<float>()),
			originY + static_cast<int>(frame[3].get<float>()))));
	}
	for (const json& child : view.value("children", json::array()))
		CollectFrames(child, left, top, name, frames);
}


// The window on the samples, as the program draws it now; the header
// lines' frames in it.
QImage
DrawnWindow(const testing_support::VirtualDisplay& display,
	const std::vector<std::string>& command, std::vector<QRect>& headers)
{
	std::map<std::string, std::string> environment = display.Environment();
	environment["QT_QPA_PLATFORMTHEME"] = "";
	// A fresh home's first run installs the settings and says so.
	for (int attempt = 0; attempt < 3; attempt++) {
		std::unique_ptr<ScriptClient> client = ScriptClient::Launch(command, environment);
		if (client == nullptr) {
			ADD_FAILURE() << command[0] << " did not start";
			return QImage();
		}
		bool isAlert = false;
		int window;
		while ((window = NextWindow(*client, &isAlert)) >= 0 && isAlert)
			client->Press(window, 0);
		if (window < 0) {
			client->WaitForExit();
			continue;
		}
		const std::string picture = fs::path(TANDREL_ARTIFACTS_DIR) / "readme-window-now.png";
		fs::create_directories(TANDREL_ARTIFACTS_DIR);
		EXPECT_TRUE(client->Shot(window, picture).value("ok", false));
		CollectFrames(client->Tree(window).at("root"), 0, 0, "anySV", headers);
		client->Close(window);
		client->WaitForExit();
		return QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
	}
	ADD_FAILURE() << "no window \"" << kWindowTitle << "\", only alerts";
	return QImage();
}


TEST(ReadmePictureTest, IsTheCurrentBuildsWindow)
{
	testing_support::VirtualDisplay display;
	if (display.Name().empty())
		GTEST_SKIP() << "Xvfb is not installed or did not start";
	testing_support::TestHome home;
	const std::string samples = home.Scratch() + "/samples";
	ASSERT_EQ(0, integration_test::RunProgram({TANDREL_MAKE_EXAMPLES, samples}));
	std::vector<std::string> command = {TANDREL_TRACKER_ADDON, TANDREL_IMAGE};
	for (const fs::directory_entry& entry : fs::directory_iterator(samples))
		command.push_back(entry.path().string());
	std::sort(command.begin() + 2, command.end());

	std::vector<QRect> headers;
	const QImage now = DrawnWindow(display, command, headers);
	ASSERT_FALSE(now.isNull());
	ASSERT_FALSE(headers.empty());
	const QImage readme = QImage(TANDREL_README_PICTURE).convertToFormat(QImage::Format_RGB32);
	ASSERT_FALSE(readme.isNull()) << TANDREL_README_PICTURE;

	const char* remake = "; scripts/screenshots.sh makes it anew";
	ASSERT_EQ(now.size(), readme.size()) << TANDREL_README_PICTURE " is not the window as it"
		" is now (" TANDREL_ARTIFACTS_DIR "/readme-window-now.png)" << remake;
	long compared = 0;
	long differing = 0;
	for (int y = 0; y < now.height(); y++) {
		for (int x = 0; x < now.width(); x++) {
			bool inHeader = false;
			for (const QRect& header : headers)
				inHeader = inHeader || header.contains(x, y);
			if (inHeader)
				continue;
			compared++;
			differing += now.pixel(x, y) != readme.pixel(x, y);
		}
	}
	ASSERT_GT(compared, now.width() * now.height() / 2);
	EXPECT_LE(double(differing) / compared, kMostDiffering) << differing << " of " << compared
		<< " pixels of " TANDREL_README_PICTURE " differ from the window as it is now ("
		TANDREL_ARTIFACTS_DIR "/readme-window-now.png)" << remake;
}

} // namespace
