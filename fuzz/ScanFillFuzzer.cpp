// The scan's text filling: a file's attribute value, as the selection scan
// reads it, filled into the link entries' labels and function strings.
//
// The input is split into the attribute's value and a bookmark title, both
// stored as extended attributes of a scratch file that a fresh, never shown
// action window then scans. Whatever the bytes, every button carries the
// function string the entry's template makes of the value (up to its first
// zero byte): "$DATA$" replaced by it, once per mark, percent-encoded unless
// the template begins with "$DATA$", the title where the template names
// "${META:title}", and for the entries that replace spaces, no space left.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include <Box.h>
#include <Button.h>
#include <Message.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "FuzzHome.h"
#include "KOVWindow.h"
#include "StructListFile.h"
#include "TestHome.h"

namespace {

using fuzzing::Check;

using fuzzing::FuzzHome;

// Each entry's emode is its index, so that a button's "fApp" tells which
// entry made it.
struct FillCase {
	const char* attribute;
	uint8 replMode;
	const char* function;
};

const FillCase kCases[] = {
	{"Fuzz:value", 0, "https://example.org/?q=$DATA$&again=$DATA$"},
	{"Fuzz:value", 1, "https://example.org/a b/$DATA$ end"},
	{"Fuzz:value", 2, "$DATA$ $DATA$"},
	{"Fuzz:value", 9, "plain $DATA$"},
	{"META:url", 0, "$DATA$"},
	{"Fuzz:value", 0, "no mark at all"},
	{"Fuzz:value", 1, "https://example.org/?t=${META:title}&q=$DATA$"},
};
// The case that names the title, and what its template holds around it.
const int32 kNamedCase = 6;
const char* const kNamedPrefix = "https://example.org/?t=";
const char* const kNamedMiddle = "&q=";
const int32 kCaseCount = sizeof(kCases) / sizeof(kCases[0]);


std::string
ReplaceEach(std::string text, const std::string& mark,
	const std::string& with)
{
	std::string result;
	size_t start = 0;
	size_t found;
	while ((found = text.find(mark, start)) != std::string::npos) {
		result.append(text, start, found - start);
		result += with;
		start = found + mark.size();
	}
	result.append(text, start, std::string::npos);
	return result;
}


// The value as an address holds it: the five characters that mean
// something there percent-encoded, written out here independently of the
// code under test.
std::string
Encoded(const std::string& value)
{
	std::string encoded;
	for (char character : value) {
		switch (character) {
			case '%': encoded += "%25"; break;
			case '&': encoded += "%26"; break;
			case '#': encoded += "%23"; break;
			case '+': encoded += "%2B"; break;
			case '?': encoded += "%3F"; break;
			default: encoded += character;
		}
	}
	return encoded;
}


std::string
EntryListFile()
{
	std::string contents = "; --  \n; --  \n";
	for (int32 i = 0; i < kCaseCount; i++) {
		contents += "[0],[" + std::to_string(i) + "],[label $DATA$],["
			+ kCases[i].attribute + "],[" + std::to_string(kCases[i].replMode)
			+ "],[" + kCases[i].function + "] \n";
	}
	return contents + "; --";
}


bool
SetAttribute(const std::string& path, const char* name,
	const std::string& value)
{
	return setxattr(path.c_str(), (std::string("user.") + name).c_str(),
		value.data(), value.size(), 0) == 0;
}


void
CheckButton(BButton* button, const std::string& value,
	const std::string& title)
{
	BMessage* message = button->Message();
	Check(message != NULL);
	const char* function = NULL;
	int32 entry = -1;
	Check(message->FindString("fstr", &function) == B_OK);
	Check(message->FindInt32("fApp", &entry) == B_OK);
	Check(entry >= 0 && entry < kCaseCount);

	const FillCase& fill = kCases[entry];
	const bool asAddress = strncmp(fill.function, "$DATA$", 6) == 0;
	std::string filled;
	if (entry == kNamedCase) {
		filled = kNamedPrefix + Encoded(title) + kNamedMiddle + Encoded(value);
	} else {
		filled = ReplaceEach(fill.function, "$DATA$",
			asAddress ? value : Encoded(value));
	}
	if (fill.replMode == 1)
		Check(function == ReplaceEach(filled, " ", "+"));
	else if (fill.replMode == 2)
		Check(function == ReplaceEach(filled, " ", "_"));
	else
		Check(function == filled);
}

} // namespace


extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	FuzzHome& home = FuzzHome::Default();
	Check(testing_support::WriteFile(home.ConfigHome() + "/" + Configfile,
		EntryListFile()));
	return 0;
}


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FuzzedDataProvider input(data, size);
	const std::string value = input.ConsumeRandomLengthString(size);
	const std::string title = input.ConsumeRemainingBytesAsString();

	// A file made afresh for each input: one emptied in place keeps the
	// attributes of the input before, and a value the file system refuses
	// (a title of kilobytes beside a long value) would leave its
	// predecessor standing.
	const std::string path = FuzzHome::Default().Scratch() + "/selected";
	unlink(path.c_str());
	Check(FuzzHome::WriteInput(path, NULL, 0));
	// Values the file system refuses are simply not there to be found.
	SetAttribute(path, "Fuzz:value", value);
	SetAttribute(path, "META:url", value);
	SetAttribute(path, "META:title", title);

	KOVWindow* window = new KOVWindow();
	std::string writablePath = path;
	window->AddPossibles(writablePath.data());

	const std::string shown = value.substr(0, value.find('\0'));
	const std::string shownTitle = title.substr(0, title.find('\0'));
	Check(window->Lock());
	int32 buttons = 0;
	for (int32 i = 0; i < window->BackView->CountChildren(); i++) {
		BView* child = window->BackView->ChildAt(i);
		if (strcmp(child->Name(), "anyB") != 0)
			continue;
		BButton* button = dynamic_cast<BButton*>(child);
		Check(button != NULL);
		CheckButton(button, shown, shownTitle);
		buttons++;
	}
	Check(buttons == window->PossCounter);
	window->Unlock();
	delete window;
	return 0;
}
