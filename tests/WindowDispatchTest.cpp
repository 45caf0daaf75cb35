// The action window's dispatch of the editor's messages, in-process: the
// 'atcS' numbers no control of a small list sends, and 'kovF', which no
// control sends at all.

#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <cstring>

#include <CheckBox.h>
#include <List.h>
#include <Message.h>
#include <private/ActivityMonitor.h>
#include <private/WindowRegistry.h>

#include "KOVSView.h"
#include "ScriptDriver.h"
#include "KOVWindow.h"
#include "MessageCodes.h"
#include "Preferences.h"
#include "TestHome.h"

namespace {

using BPrivate::WindowRegistry;
using BPrivate::WindowSnapshot;

const bigtime_t kIdleTimeout = 20000000;

// Both builds run these; their names tell them apart.
#if TANDREL_LEGACY
#define WindowDispatchTest WindowDispatchLegacyTest
#endif

class WindowDispatchTest : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(testing_support::WriteFile(fHome.ConfigHome() + "/tandrel-conf",
			"; --  \n; --  \n"
			"[0],[1],[zero],[Test:zero],[0],[0] \n"
			"[0],[1],[one],[Test:one],[0],[1] \n"
			"[0],[1],[two],[Test:two],[0],[2] \n"
			"; --"));
		fWindow = new KOVWindow();
		fWindow->Show();
		fWindow->AfterAction();
		ASSERT_TRUE(BPrivate::ScriptDriver::WaitForIdle(kIdleTimeout));
	}

	void TearDown() override
	{
		if (fWindow->Lock())
			fWindow->Quit();
	}

	void Post(const BMessage& message)
	{
		BMessage copy(message);
		ASSERT_EQ(B_OK, fWindow->PostMessage(&copy));
		ASSERT_TRUE(BPrivate::ScriptDriver::WaitForIdle(kIdleTimeout));
	}

	// The editor's current index and the number of entries.
	std::pair<int32, int32> EditorState()
	{
		EXPECT_TRUE(fWindow->Lock());
		std::pair<int32, int32> state(fWindow->SettView->CurrentIndex(),
			fWindow->StructList->CountItems());
		fWindow->Unlock();
		return state;
	}

	std::vector<WindowSnapshot> Alerts()
	{
		std::vector<WindowSnapshot> alerts;
		for (const WindowSnapshot& window : WindowRegistry::Windows()) {
			if (window.isAlert)
				alerts.push_back(window);
		}
		return alerts;
	}

	testing_support::TestHome fHome;
	KOVWindow* fWindow = NULL;
};


BMessage
Select(int32 num, bool withNum = true, bool fromEntryItem = false)
{
	BMessage message(KOV_TCS);
	if (withNum)
		message.AddInt32("num", num);
	if (fromEntryItem)
		message.AddBool(KOV_ENTRY_ITEM_FIELD, true);
	return message;
}


TEST_F(WindowDispatchTest, SelectNumbersAreDispatchedByTheirRange)
{
	struct Step {
		const char* what;
		BMessage message;
		int32 index;
		int32 entries;
	} steps[] = {
		{"an entry", Select(2), 2, 3},
		{"a number above 799", Select(850), 2, 3},
		{"no number: entry 0", Select(0, false), 0, 3},
		{"the count itself", Select(3), 3, 3},
		{"beyond the count", Select(5), 3, 3},
		{"up to 799, beyond the count", Select(799), 3, 3},
		{"back to an entry", Select(1), 1, 3},
		{"an entry's item never deletes", Select(899, true, true), 1, 3},
		{"an entry's item never adds", Select(999, true, true), 1, 3},
		{"Delete this", Select(899), 0, 2},
		{"Add New", Select(999), 2, 3},
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.what);
		Post(step.message);
		EXPECT_EQ(std::make_pair(step.index, step.entries), EditorState());
	}
}


TEST_F(WindowDispatchTest, PathMessageShowsThePathInAnAlert)
{
	BMessage withPath(KOV_FIL);
	withPath.AddString("path", "/some/where/file name");
	const struct {
		BMessage message;
		const char* text;
	} cases[] = {
		{withPath, "/some/where/file name"},
		{BMessage(KOV_FIL), ""},
	};
	for (const auto& test : cases) {
		Post(test.message);
		std::vector<WindowSnapshot> alerts = Alerts();
		ASSERT_EQ(1u, alerts.size());
		EXPECT_EQ(test.text, alerts[0].text);
		EXPECT_EQ("--", alerts[0].title);
		EXPECT_EQ(std::vector<std::string>{" OK "}, alerts[0].buttons);
		nlohmann::json pressed = BPrivate::ScriptDriver::Execute(
			{{"op", "press"}, {"window", alerts[0].token}, {"button", 0}});
		ASSERT_TRUE(pressed.value("ok", false)) << pressed.dump();
		ASSERT_TRUE(BPrivate::ScriptDriver::WaitForIdle(kIdleTimeout));
		EXPECT_TRUE(Alerts().empty());
	}
}

TEST_F(WindowDispatchTest, MissingActionMessageIsTold)
{
	strcpy(CmdAfterAction, "No");
	std::promise<void> started;
	std::thread caller([&]() {
		BPrivate::BusyScope busy;
		started.set_value();
		if (fWindow->Lock()) {
			fWindow->MakeAction(NULL);
			fWindow->Unlock();
		}
	});
	started.get_future().wait();
	ASSERT_TRUE(BPrivate::ScriptDriver::WaitForIdle(kIdleTimeout));

	std::vector<WindowSnapshot> alerts = Alerts();
	ASSERT_EQ(1u, alerts.size());
	EXPECT_EQ(" message== NULL", alerts[0].text);
	EXPECT_TRUE(BPrivate::ScriptDriver::Execute({{"op", "press"},
		{"window", alerts[0].token}, {"button", 0}}).value("ok", false));
	caller.join();
	EXPECT_TRUE(EditorState().second == 3) << "the window stays";
}


TEST_F(WindowDispatchTest, PreviewSwitchIsStoredWhereTheBuildHasIt)
{
	const std::string path = fHome.ConfigHome() + "/tandrel-prefs";
	const std::string before = testing_support::ReadFile(path);
	ASSERT_FALSE(before.empty()) << "the editor writes the initial values";
	ASSERT_STREQ("Yes", CmdPreviewAlert);

	ASSERT_TRUE(fWindow->Lock());
	BCheckBox* preview = fWindow->SettView->PreviewAlertBox();
	if (preview != NULL)
		preview->SetValue(B_CONTROL_OFF);
	fWindow->Unlock();
	Post(BMessage('atcP'));

#if TANDREL_LEGACY
	EXPECT_EQ(NULL, preview);
	EXPECT_STREQ("Yes", CmdPreviewAlert);
	EXPECT_EQ(before, testing_support::ReadFile(path));
#else
	EXPECT_STREQ("No", CmdPreviewAlert);
	EXPECT_EQ(before.substr(0, before.size() - 7) + std::string("\x02\0\0\0No", 6),
		testing_support::ReadFile(path));
#endif
}

} // namespace
