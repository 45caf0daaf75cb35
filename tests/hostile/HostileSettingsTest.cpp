// Settings folders the programs may find: one that is a file, one that
// cannot be made, and no home at all. Each program ends on its own or once
// its alerts are answered and its window closed, never by a signal, and
// whatever was stored where the settings would go is left as it was.

#include <stdlib.h>

#include <string>

#include "EndToEnd.h"

namespace tandrel_test {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

const char kStored[] = "the user's own file, not settings";
// The title of the stand-alone launch's information alert.
const char kFarewellTitle[] = "Outsch";

enum class Folder { kIsAFile, kCannotBeMade, kNoHome };

struct SettingsCase {
	const char*	name;
	Folder		folder;
	bool		addOn;		// through the Tracker's host, else stand-alone
};

const SettingsCase kCases[] = {
	{"FolderIsAFileApplication", Folder::kIsAFile, false},
	{"FolderIsAFileAddOn", Folder::kIsAFile, true},
	{"FolderCannotBeMadeApplication", Folder::kCannotBeMade, false},
	{"FolderCannotBeMadeAddOn", Folder::kCannotBeMade, true},
	{"NoHomeApplication", Folder::kNoHome, false},
	{"NoHomeAddOn", Folder::kNoHome, true},
};


class HostileSettingsTest : public EndToEndTest {
protected:
	// Answers every alert and closes the window until the program ends;
	// its exit status. Nothing is asked once the last step has been taken:
	// the program is on its way out then.
	int DriveToEnd(ScriptClient& client)
	{
		for (int step = 0; step < 20; step++) {
			json reply = client.Windows();
			if (reply.value("closed", false))
				break;
			EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
			json alert;
			json window;
			for (const json& entry : reply.value("windows", json::array())) {
				if (!entry.value("shown", false))
					continue;
				if (entry.value("alert", false))
					alert = entry;
				else if (entry.value("title", "") == "TandrelOptions")
					window = entry;
			}
			if (!alert.is_null()) {
				client.Press(alert.value("id", -1), 0);
				// The stand-alone launch's last word.
				if (alert.value("title", "") == kFarewellTitle)
					break;
			} else if (!window.is_null()) {
				client.Close(window.value("id", -1));
				break;
			} else
				client.Idle();
		}
		return client.WaitForExit();
	}
};


TEST_P(HostileSettingsTest, ProgramsEndCleanlyAndKeepWhatIsThere)
{
	const std::string blocker = fHome.Scratch() + "/settings-file";
	ASSERT_TRUE(WriteFile(blocker, kStored));
	const std::string selected = MakeFile("song");

	for (const SettingsCase& test : kCases) {
		SCOPED_TRACE(test.name);
		switch (test.folder) {
			case Folder::kIsAFile:
				setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
				break;
			case Folder::kCannotBeMade:
				setenv("XDG_CONFIG_HOME", (blocker + "/below").c_str(), 1);
				break;
			case Folder::kNoHome:
				unsetenv("XDG_CONFIG_HOME");
				unsetenv("HOME");
				break;
		}

		std::unique_ptr<ScriptClient> client = test.addOn
			? RunAddOn({selected}) : RunApplication();
		ASSERT_NE(nullptr, client);
		EXPECT_EQ(0, DriveToEnd(*client));
		EXPECT_EQ(kStored, ReadFile(blocker));
	}
}


INSTANTIATE_TEST_SUITE_P(Builds, HostileSettingsTest, testing::ValuesIn(kBuilds),
	BuildName);

} // namespace
} // namespace tandrel_test
