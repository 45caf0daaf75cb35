// The add-on entry in-process, on a selection the Tracker's host cannot
// make: an entry removed after it was selected.

#include <unistd.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <AppDefs.h>
#include <Entry.h>
#include <Message.h>
#include <Node.h>
#include <private/ActivityMonitor.h>

#include "ScriptDriver.h"
#include "TestHome.h"

extern "C" void process_refs(entry_ref directory, BMessage* message,
	void* reserved);

namespace {

using nlohmann::json;
using BPrivate::ScriptDriver;

#if TANDREL_LEGACY
#define ProcessRefsTest ProcessRefsLegacyTest
#endif

const bigtime_t kIdleTimeout = 20000000;


std::string
MakeSong(const testing_support::TestHome& home, const char* name,
	const char* artist)
{
	const std::string path = home.Scratch() + "/" + name;
	EXPECT_TRUE(testing_support::WriteFile(path, "data"));
	BNode node(path.c_str());
	EXPECT_EQ(static_cast<ssize_t>(strlen(artist) + 1),
		node.WriteAttr("Audio:Artist", B_STRING_TYPE, 0, artist,
			strlen(artist) + 1));
	return path;
}


void
CollectShown(const json& view, std::vector<std::string>& shown)
{
	const std::string name = view.value("name", "");
	if (name == "anySV" || name == "anyB" || name == "infoview") {
		const json& text = view[name == "anyB" ? "label" : "text"];
		shown.push_back(name + ": " + (text.is_string() ? text.get<std::string>() : ""));
	}
	for (const json& child : view.value("children", json::array()))
		CollectShown(child, shown);
}


TEST(ProcessRefsTest, RemovedEntryOffersNothingAndTheScanGoesOn)
{
	testing_support::TestHome home;
	ASSERT_TRUE(testing_support::WriteFile(home.ConfigHome() + "/tandrel-conf",
		"; --  \n; --  \n[0],[0],[Wiki: $DATA$],[Audio:Artist],[0],[x] \n; --"));
	const std::string gone = MakeSong(home, "gone.mp3", "Nobody");
	const std::string song = MakeSong(home, "song.mp3", "Queen");
	entry_ref goneRef, songRef;
	ASSERT_EQ(B_OK, get_ref_for_path(gone.c_str(), &goneRef));
	ASSERT_EQ(B_OK, get_ref_for_path(song.c_str(), &songRef));
	ASSERT_EQ(0, unlink(gone.c_str()));

	BMessage selection(B_REFS_RECEIVED);
	selection.AddRef("refs", &goneRef);
	selection.AddRef("refs", &songRef);

	// As the Tracker's host does: a thread of its own, marked busy.
	std::promise<void> started;
	std::thread tracker([&]() {
		BPrivate::BusyScope busy;
		started.set_value();
		process_refs(entry_ref(), &selection, NULL);
	});
	started.get_future().wait();
	ASSERT_TRUE(ScriptDriver::WaitForIdle(kIdleTimeout));

	json windows = ScriptDriver::Execute({{"op", "windows"}});
	ASSERT_EQ(1u, windows["windows"].size()) << windows.dump();
	const int window = windows["windows"][0].value("id", -1);
	json tree = ScriptDriver::Execute({{"op", "tree"}, {"window", window}});
	std::vector<std::string> shown;
	CollectShown(tree["root"], shown);
	EXPECT_EQ((std::vector<std::string>{"infoview:  [Sum:2] {1}",
		"anySV: " + song, "anyB: Wiki: Queen"}), shown);

	EXPECT_TRUE(ScriptDriver::Execute({{"op", "close"}, {"window", window}})
		.value("ok", false));
	tracker.join();
}

} // namespace
