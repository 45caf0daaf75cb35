// Scripting requests, as the socket reads them: one line of JSON handed to
// the in-process driver, with one small window of every kind of control to
// aim at.
//
// Whatever the line, the driver answers without throwing, with an "ok"
// and, when it is false, an "error" that says why; the reply can be sent as
// the socket sends it. "shot" only ever writes into the scratch folder.

#include <stdint.h>
#include <stdlib.h>

#include <string>

#include <Button.h>
#include <CheckBox.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <TextControl.h>
#include <Window.h>
#include <WindowRegistry.h>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzHome.h"
#include "ScriptDriver.h"

namespace {

using fuzzing::Check;

using fuzzing::FuzzHome;
using nlohmann::json;

const char kWindowTitle[] = "Fuzz";


BWindow*
NewTargetWindow()
{
	BWindow* window = new BWindow(BRect(40, 40, 339, 179), kWindowTitle,
		B_TITLED_WINDOW, B_NOT_RESIZABLE);
	window->AddChild(new BButton(BRect(10, 10, 109, 35), "button", "Press",
		new BMessage('fzBt')));
	window->AddChild(new BCheckBox(BRect(10, 40, 109, 60), "check", "Check",
		new BMessage('fzCk')));
	window->AddChild(new BTextControl(BRect(10, 65, 289, 85), "text",
		"Text", "initial", new BMessage('fzTx')));
	BPopUpMenu* menu = new BPopUpMenu("choose");
	menu->AddItem(new BMenuItem("one", new BMessage('fzM1')));
	menu->AddSeparatorItem();
	menu->AddItem(new BMenuItem("two", new BMessage('fzM2')));
	window->AddChild(new BMenuField(BRect(10, 95, 289, 115), "menu", "Menu",
		menu));
	window->Show();
	return window;
}


// A request may close the window: the next input gets a new one.
void
EnsureTargetWindow()
{
	for (const BPrivate::WindowSnapshot& window
			: BPrivate::WindowRegistry::Windows()) {
		if (window.title == kWindowTitle)
			return;
	}
	NewTargetWindow();
	Check(BPrivate::ScriptDriver::WaitForIdle(60000000));
}


// Screenshots land in the scratch folder, never where the input says.
void
ConfineShots(json& request)
{
	if (request.is_object() && request.contains("path")
		&& request["path"].is_string())
		request["path"] = FuzzHome::Default().Scratch() + "/shot.png";
}

} // namespace


extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	FuzzHome::Default();
	return 0;
}


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	EnsureTargetWindow();

	json request = json::parse(data, data + size, nullptr, false);
	ConfineShots(request);
	json reply = BPrivate::ScriptDriver::Execute(request);

	Check(reply.is_object());
	Check(reply.contains("ok") && reply["ok"].is_boolean());
	if (!reply["ok"].get<bool>())
		Check(reply.contains("error") && reply["error"].is_string());
	reply.dump(-1, ' ', false, json::error_handler_t::replace);
	return 0;
}
