// The stand-alone launch end to end: the files it makes and the alert it
// shows, on the first launch and on later ones.

#include <string>

#include "EndToEnd.h"

namespace tandrel_test {
namespace {

using testing_support::ReadFile;

class ApplicationTest : public EndToEndTest {
protected:
	std::string InfoText() const
	{
		return std::string(CurrentBuild().legacy ? "Tandrel V0.8 " : "Tandrel V0.85 ")
			+ "\nFunctions For Attributs   :)\n\n";
	}

	// Launches the application, returns its alert's text and title after
	// pressing its one button, and expects it to end with status 0.
	std::string LaunchOnce(std::string* title = NULL)
	{
		std::unique_ptr<ScriptClient> client = RunApplication();
		if (client == nullptr)
			return "";
		const int alert = client->WaitForAlert();
		EXPECT_GE(alert, 0);
		std::string text;
		for (const json& window : WindowList(*client)) {
			EXPECT_TRUE(window.value("alert", false))
				<< "the application opened a window: " << window.dump();
			if (window.value("id", -1) == alert) {
				text = window.value("text", "");
				EXPECT_EQ(json::array({" Outch "}), window["buttons"]);
				if (title != NULL)
					*title = window.value("title", "");
			}
		}
		PressToEnd(*client, alert);
		EXPECT_EQ(0, client->WaitForExit());
		return text;
	}
};


TEST_P(ApplicationTest, FirstLaunchInstallsTheFiles)
{
	std::string title;
	EXPECT_EQ(InfoText() + "\t--Settings installed--", LaunchOnce(&title));
	EXPECT_EQ("Outsch", title);

	const std::string config = ReadFile(ConfigPath());
	EXPECT_EQ(0u, config.find("; --  \n; --  \n[0],[1],[(de) Wikipedia: $DATA$],"
		"[Audio:Artist],[2],[http")) << config;
	EXPECT_EQ(CurrentBuild().legacy ? 19u : 26u,
		ReadFile(PreferencesPath()).size());
}


TEST_P(ApplicationTest, LaterLaunchesTellWhereTheAddOnBelongs)
{
	WriteConfig({{0, 1, "Wiki: $DATA$", "Audio:Artist", 0, "a"}});
	const std::string config = ReadFile(ConfigPath());
	WritePreferences(false, true);
	for (int launch = 0; launch < 2; launch++) {
		EXPECT_EQ(InfoText() + "It's a Tracker Add-On,  so move it to:\n"
			"\t/home/config/add-ons/Tracker\n\n", LaunchOnce());
	}
	EXPECT_EQ(config, ReadFile(ConfigPath()));
	// The preferences are written back as they were read.
	EXPECT_EQ(std::string("\x02\x00\x00\x00No", 6),
		ReadFile(PreferencesPath()).substr(12, 6));
}

INSTANTIATE_TEST_SUITE_P(Builds, ApplicationTest, testing::ValuesIn(kBuilds),
	BuildName);

} // namespace
} // namespace tandrel_test
