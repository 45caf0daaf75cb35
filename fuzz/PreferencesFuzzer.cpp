// The preferences file, read from the settings folder.
//
// Whatever the file holds, reading it leaves each switch a terminated text
// within its buffer and the file as it was; the values read are written back
// and read again unchanged.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "FuzzCheck.h"
#include "FuzzHome.h"
#include "Preferences.h"
#include "TestHome.h"

namespace {

using fuzzing::Check;

using fuzzing::FuzzHome;

struct Values {
	uint32 x;
	uint32 y;
	rgb_color color;
	std::string afterAction;
	std::string previewAlert;

	bool operator==(const Values& other) const
	{
		return x == other.x && y == other.y
			&& memcmp(&color, &other.color, sizeof(color)) == 0
			&& afterAction == other.afterAction
			&& previewAlert == other.previewAlert;
	}
};


uint32
Bits(float value)
{
	uint32 bits;
	memcpy(&bits, &value, sizeof(bits));
	return bits;
}


Values
Current()
{
	Check(memchr(CmdAfterAction, '\0', sizeof(CmdAfterAction)) != NULL);
	Check(memchr(CmdPreviewAlert, '\0', sizeof(CmdPreviewAlert)) != NULL);
	return Values{Bits(WIN_X), Bits(WIN_Y), backcolor, CmdAfterAction,
		CmdPreviewAlert};
}


// The values a fresh process starts with.
void
ResetValues()
{
	WIN_X = 30;
	WIN_Y = 50;
	backcolor = rgb_color{0, 0, 0, 0};
	strcpy(CmdAfterAction, "Yes");
	strcpy(CmdPreviewAlert, "Yes");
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
	const std::string path = FuzzHome::Default().ConfigHome() + "/"
		+ Prefsfile;
	const std::string input(reinterpret_cast<const char*>(data), size);
	Check(FuzzHome::WriteInput(path, data, size));

	ResetValues();
	Check(Getsettings(Prefsfile));
	const Values read = Current();
	Check(testing_support::ReadFile(path) == input);

	Setsettings(Prefsfile);
	Check(Current() == read);
	ResetValues();
	Check(Getsettings(Prefsfile));
	Check(Current() == read);
	return 0;
}
