// The test window in a real X server: every control is drawn where its
// frame says. The screenshot is kept in the build's artifacts folder.
#include "ScriptClient.h"

#include <gtest/gtest.h>

#include <TestHome.h>
#include <VirtualDisplay.h>

#include <QColor>
#include <QImage>

#include <functional>

#include <sys/stat.h>

using nlohmann::json;


namespace {

TEST(ScreenshotTest, ControlsAreDrawnWhereTheirFramesSay)
{
	if (!testing_support::InPath("Xvfb"))
		GTEST_SKIP() << "Xvfb is not installed";
	testing_support::TestHome home;
	testing_support::VirtualDisplay server("1024x768x24");
	ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";

	std::unique_ptr<ScriptClient> client = ScriptClient::Launch(
		{SCRIPT_TEST_PROGRAM}, server.Environment());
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
