// The attributes the storage kit derives from a file's contents: META:url
// and META:title from bookmark files (desktop links and internet
// shortcuts), built as fuzz_link_file, and the Audio:* tags of media files,
// built as fuzz_media_tags.
//
// The first input byte picks the file's name (the readers look at it), the
// rest is the file. Whatever it holds, every derived value comes out as
// UTF-8 text whose size counts its terminating zero byte and is no more than
// an extended attribute holds.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <Node.h>
#include <TypeConstants.h>
#include <fs_attr.h>

#include "FuzzCheck.h"
#include "FuzzHome.h"

namespace {

using fuzzing::Check;
using fuzzing::FuzzHome;
using fuzzing::IsUtf8;

#if FUZZ_LINK_FILES
const char* const kNames[] = {
	"link.desktop", "Shortcut.url", "bookmark", "page.URL", "notes.txt",
};
#else
const char* const kNames[] = {
	"song.mp3", "song.ogg", "song.flac", "song.m4a", "song.opus", "song.wav",
	"song.aiff", "song.ape", "song.mpc", "song.wv", "song.spx", "song.tta",
	"song.wma", "song.oga", "song.mp4", "song",
};
#endif

const char* const kDerivedNames[] = {
	"META:url", "META:title", "Audio:Artist", "Audio:Title", "Audio:Album",
	"Audio:Genre", "Audio:Year", "Audio:Track", "Audio:Comment",
};


void
CheckDerivedValue(BNode& node, const char* name)
{
	attr_info info;
	if (node.GetAttrInfo(name, &info) != B_OK)
		return;
	Check(info.size >= 1);
	// What an extended attribute holds, its zero included.
	Check(info.size <= 64 * 1024);
	std::vector<uint8_t> value(info.size);
	ssize_t read = node.ReadAttr(name, B_STRING_TYPE, 0, value.data(),
		value.size());
	Check(read == info.size);
	Check(value.back() == '\0');
	Check(IsUtf8(value.data(), value.size() - 1));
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
	if (size == 0)
		return 0;
	const size_t nameCount = sizeof(kNames) / sizeof(kNames[0]);
	const std::string path = FuzzHome::Default().Scratch() + "/"
		+ kNames[data[0] % nameCount];
	Check(FuzzHome::WriteInput(path, data + 1, size - 1));

	{
		BNode node(path.c_str());
		Check(node.InitCheck() == B_OK);
		for (const char* name : kDerivedNames)
			CheckDerivedValue(node, name);
	}
	unlink(path.c_str());
	return 0;
}
