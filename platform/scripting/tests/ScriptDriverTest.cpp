// The in-process driver: a window thread blocked in BAlert::Go() while
// holding its lock counts as idle, and the driver works the alert then.
#include "ScriptDriver.h"

#include <gtest/gtest.h>

#include <Alert.h>
#include <Autolock.h>
#include <Button.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <atomic>

using nlohmann::json;
using BPrivate::ScriptDriver;


namespace {


const uint32 kAsk = 'ask_';


// Asks with an alert from its own thread, holding its lock, on every
// click of its button.
class AskingWindow : public BWindow {
public:
	AskingWindow()
		:
		BWindow(BRect(50, 50, 249, 149), "Asking", B_TITLED_WINDOW,
			B_NOT_RESIZABLE)
	{
		AddChild(new BButton(BRect(10, 10, 109, 35), "ask", "Ask",
			new BMessage(kAsk)));
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kAsk) {
			BWindow::MessageReceived(message);
			return;
		}
		BAlert* alert = new BAlert("--", "Which one?", "First", "Second",
			"Third");
		fAnswer = alert->Go();
	}

	std::atomic<int32> fAnswer{-1};
};


json
Execute(json request)
{
	return ScriptDriver::Execute(request);
}


int32
FindWindow(const std::string& title, bool alert)
{
	json windows = Execute({{"op", "windows"}})["windows"];
	for (const json& window : windows) {
		if (window["title"] == title && window["alert"] == alert)
			return window["id"];
		if (alert && window["alert"].get<bool>())
			return window["id"];
	}
	return -1;
}


TEST(ScriptDriverTest, IdleWhileAnAlertWaitsAndPressingAnswersIt)
{
	AskingWindow* window = new AskingWindow;
	window->Show();
	ASSERT_TRUE(Execute({{"op", "idle"}})["ok"].get<bool>());
	int32 token = FindWindow("Asking", false);
	ASSERT_GT(token, 0);

	// Answers once the window thread waits in Go(), the alert up.
	json clicked = Execute({{"op", "click"}, {"window", token},
		{"view", "ask"}});
	ASSERT_TRUE(clicked["ok"].get<bool>()) << clicked.dump();
	int32 alert = FindWindow("", true);
	ASSERT_GT(alert, 0);
	EXPECT_EQ(window->fAnswer.load(), -1);

	// The blocked window can still be read, and idle still answers.
	EXPECT_TRUE(Execute({{"op", "tree"}, {"window", token}})["ok"]
		.get<bool>());
	EXPECT_TRUE(Execute({{"op", "idle"}})["ok"].get<bool>());

	json pressed = Execute({{"op", "press"}, {"window", alert},
		{"button", 2}});
	ASSERT_TRUE(pressed["ok"].get<bool>()) << pressed.dump();
	EXPECT_EQ(window->fAnswer.load(), 2);
	EXPECT_EQ(FindWindow("", true), -1);

	ASSERT_TRUE(window->Lock());
	window->Quit();
}


TEST(ScriptDriverTest, MalformedRequestsAreRefusedWithAReason)
{
	const json requests[] = {
		json(nullptr),
		json::array({"op", "windows"}),
		json("windows"),
		{{"op", nullptr}},
		{{"op", "Windows"}},
		{{"op", "click"}, {"window", 1.5}, {"view", "x"}},
		{{"op", "press"}, {"window", 987654}, {"button", 0}},
		{{"op", "width"}, {"text", "a"}, {"size", "big"}},
	};
	for (const json& request : requests) {
		json reply = Execute(request);
		EXPECT_FALSE(reply.value("ok", true)) << request.dump();
		EXPECT_TRUE(reply["error"].is_string()) << request.dump();
	}
}


}	// namespace
