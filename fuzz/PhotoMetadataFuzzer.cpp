// The metadata of photos (be_photo_metadata), through its table of functions
// as the storage kit calls it, built as fuzz_photo_metadata.
//
// Whatever the file holds, besides what every reader's table promises
// (MetadataModuleCheck.h) for its six names: a position is a number of
// degrees within its bounds.

#include <stdlib.h>
#include <string.h>

#include <string>

#include "MetadataModule.h"

#include "FuzzCheck.h"
#include "MetadataModuleCheck.h"

extern "C" const void* tandrel_photo_metadata_module(uint32 version);

namespace {

using fuzzing::Check;

// "-12.345678": a sign for the south and west, six decimals, at most
// limit degrees.
bool
IsDegrees(const char* value, size_t length, double limit)
{
	std::string text(value, length);
	size_t digits = text[0] == '-' ? 1 : 0;
	size_t dot = text.find('.');
	if (dot == std::string::npos || dot == digits || text.size() - dot != 7)
		return false;
	for (size_t i = digits; i < text.size(); i++) {
		if (i != dot && (text[i] < '0' || text[i] > '9'))
			return false;
	}
	double degrees = strtod(text.c_str() + digits, NULL);
	return degrees <= limit && text != "-0.000000";
}

void
CheckPosition(const char* name, const char* value, size_t length)
{
	if (strcmp(name, "Image:Latitude") == 0)
		Check(IsDegrees(value, length, 90));
	if (strcmp(name, "Image:Longitude") == 0)
		Check(IsDegrees(value, length, 180));
}

} // namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const BPrivate::MetadataModule* module
		= static_cast<const BPrivate::MetadataModule*>(
			tandrel_photo_metadata_module(BPrivate::kMetadataModuleVersion));
	fuzzing::CheckMetadataModule(module, {"Image:Latitude", "Image:Longitude",
		"Image:Camera", "Image:DateTaken", "Image:Title", "Image:Description"},
		data, size, &CheckPosition);
	return 0;
}
