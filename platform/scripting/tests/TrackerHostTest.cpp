// The Tracker host with an add-on image linked against the kits: the
// scripting socket is up in time, and the add-on's alert can be answered.
#include "ScriptClient.h"

#include <gtest/gtest.h>

#include <TestHome.h>

using nlohmann::json;


TEST(TrackerHostScriptingTest, TheAddOnsAlertIsDrivenThroughTheSocket)
{
	testing_support::TestHome home;
	std::string file = home.Scratch() + "/selected.txt";
	ASSERT_TRUE(testing_support::WriteFile(file, "x"));

	std::unique_ptr<ScriptClient> client = ScriptClient::Launch(
		{TRACKER_ADDON, SCRIPT_ADDON, file, file});
	ASSERT_NE(client, nullptr);
	int alert = client->WaitForAlert();
	ASSERT_GT(alert, 0);
	json windows = client->Windows()["windows"];
	ASSERT_EQ(windows.size(), 1u);
	EXPECT_EQ(windows[0]["text"], "Selected: 2");
	EXPECT_EQ(windows[0]["buttons"], json::array({"Cancel", " OK "}));

	json pressed = client->Press(alert, 1);
	EXPECT_TRUE(pressed["ok"].get<bool>() || pressed.value("closed", false));
	EXPECT_EQ(client->WaitForExit(), 0);
}
