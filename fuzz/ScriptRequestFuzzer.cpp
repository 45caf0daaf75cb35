// Scripting requests, with one small window of every kind of control to
// aim at. Built twice:
// - fuzz_script_request hands the input, parsed as one JSON request, to the
//   in-process driver: it answers without throwing, with an "ok" and, when
//   it is false, an "error" that says why; the reply can be sent as the
//   socket sends it.
// - fuzz_script_socket sends the input as it comes to a connection of the
//   socket server (ScriptServer::Serve): every complete line that is not
//   blank gets exactly one reply line, a JSON object with a boolean "ok".
// "shot" only ever writes into the scratch folder.

#include <stdint.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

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
#include "ScriptServer.h"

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

#if FUZZ_THROUGH_SOCKET
// The input with every complete line that is a request naming a "path"
// rewritten to name the scratch folder; other bytes are left as they are.
std::string
ConfinedLines(const std::string& input, size_t* completeLines)
{
	std::string confined;
	*completeLines = 0;
	size_t start = 0;
	size_t end;
	while ((end = input.find('\n', start)) != std::string::npos) {
		std::string line = input.substr(start, end - start);
		json request = json::parse(line, nullptr, false);
		if (request.is_object() && request.contains("path")) {
			ConfineShots(request);
			line = request.dump(-1, ' ', false, json::error_handler_t::replace);
		}
		confined += line + "\n";
		const bool carriageReturn = !line.empty() && line.back() == '\r';
		const std::string content = line.substr(0,
			line.size() - (carriageReturn ? 1 : 0));
		if (content.find_first_not_of(" \t") != std::string::npos)
			(*completeLines)++;
		start = end + 1;
	}
	return confined + input.substr(start);
}


// Serves the input on one end of a socket pair and returns what came back.
std::string
Serve(const std::string& input)
{
	int ends[2];
	Check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
	std::string replies;
	std::thread reader([&]() {
		char buffer[65536];
		ssize_t count;
		while ((count = read(ends[0], buffer, sizeof(buffer))) > 0)
			replies.append(buffer, count);
	});
	std::thread writer([&]() {
		size_t sent = 0;
		while (sent < input.size()) {
			ssize_t count = write(ends[0], input.data() + sent,
				input.size() - sent);
			if (count <= 0)
				break;
			sent += count;
		}
		shutdown(ends[0], SHUT_WR);
	});
	// Closes its end when the input is used up.
	BPrivate::ScriptServer::Serve(ends[1]);
	writer.join();
	reader.join();
	close(ends[0]);
	return replies;
}
#endif // FUZZ_THROUGH_SOCKET


void
CheckReply(const json& reply)
{
	Check(reply.is_object());
	Check(reply.contains("ok") && reply["ok"].is_boolean());
	if (!reply["ok"].get<bool>())
		Check(reply.contains("error") && reply["error"].is_string());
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

#if FUZZ_THROUGH_SOCKET
	size_t lines;
	const std::string input = ConfinedLines(
		std::string(reinterpret_cast<const char*>(data), size), &lines);
	const std::string replies = Serve(input);
	size_t answered = 0;
	size_t start = 0;
	size_t end;
	while ((end = replies.find('\n', start)) != std::string::npos) {
		json reply = json::parse(replies.substr(start, end - start), nullptr,
			false);
		CheckReply(reply);
		answered++;
		start = end + 1;
	}
	Check(start == replies.size());
	Check(answered == lines);
#else
	json request = json::parse(data, data + size, nullptr, false);
	ConfineShots(request);
	json reply = BPrivate::ScriptDriver::Execute(request);
	CheckReply(reply);
	reply.dump(-1, ' ', false, json::error_handler_t::replace);
#endif
	return 0;
}
