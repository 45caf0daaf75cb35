#include "MediaTags.h"

#include <strings.h>
#include <unistd.h>

#include <mutex>

#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>

#include "PathUtilities.h"

namespace BPrivate {

namespace {

// A file with a media name but no signature is read only up to this size:
// the reader would scan a large one from end to end for a tag.
const off_t kMaxUnsignedMediaSize = 32 * 1024 * 1024;

const char* const kMediaExtensions[] = {
	"mp3", "mp2", "ogg", "oga", "opus", "spx", "flac", "m4a", "m4b", "m4p",
	"mp4", "aac", "wma", "asf", "wav", "aif", "aiff", "ape", "mpc", "wv",
	"tta",
};

// The reader reports damaged files on standard error; a damaged file here is
// ordinary outside input, answered by "no attribute".
class SilentListener : public TagLib::DebugListener {
public:
	void printMessage(const TagLib::String&) override {}
};

void
SilenceReader()
{
	static std::once_flag once;
	static SilentListener listener;
	std::call_once(once, [] { TagLib::setDebugListener(&listener); });
}

bool
HasMediaName(const std::string& name)
{
	size_t dot = name.rfind('.');
	if (dot == std::string::npos)
		return false;
	const char* extension = name.c_str() + dot + 1;
	for (const char* known : kMediaExtensions) {
		if (strcasecmp(extension, known) == 0)
			return true;
	}
	return false;
}

bool
StartsWith(const std::string& head, size_t offset, const char* signature,
	size_t length)
{
	return head.size() >= offset + length
		&& head.compare(offset, length, signature, length) == 0;
}

bool
HasMediaSignature(const std::string& head)
{
	static const unsigned char kAsfGuid[] = {0x30, 0x26, 0xB2, 0x75, 0x8E,
		0x66, 0xCF, 0x11};
	return StartsWith(head, 0, "ID3", 3)
		|| StartsWith(head, 0, "fLaC", 4)
		|| StartsWith(head, 0, "OggS", 4)
		|| StartsWith(head, 4, "ftyp", 4)
		|| (StartsWith(head, 0, "RIFF", 4) && StartsWith(head, 8, "WAVE", 4))
		|| (StartsWith(head, 0, "FORM", 4) && (StartsWith(head, 8, "AIFF", 4)
			|| StartsWith(head, 8, "AIFC", 4)))
		|| StartsWith(head, 0, "MAC ", 4)
		|| StartsWith(head, 0, "MPCK", 4)
		|| StartsWith(head, 0, "MP+", 3)
		|| StartsWith(head, 0, "wvpk", 4)
		|| StartsWith(head, 0, "TTA1", 4)
		|| StartsWith(head, 0, reinterpret_cast<const char*>(kAsfGuid),
			sizeof(kAsfGuid));
}

bool
StartsWithMpegFrame(const std::string& head)
{
	return head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF
		&& (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
}

void
AddText(std::map<std::string, std::string>* values, const char* name,
	const TagLib::String& text)
{
	std::string utf8 = text.to8Bit(true);
	// A zero byte would end the string early for every reader.
	utf8 = utf8.substr(0, utf8.find('\0'));
	// A damaged tag can hold text that does not convert (a lone surrogate
	// of UTF-16): such a value is left out rather than handed on broken.
	if (!utf8.empty() && IsValidUtf8(utf8))
		(*values)[name] = utf8;
}

void
AddNumber(std::map<std::string, std::string>* values, const char* name,
	unsigned int number)
{
	if (number != 0)
		(*values)[name] = std::to_string(number);
}

} // namespace

bool
MediaTags::LooksLikeMedia(const std::string& name, const std::string& head,
	off_t size)
{
	if (HasMediaSignature(head))
		return true;
	if (!HasMediaName(name))
		return false;
	return StartsWithMpegFrame(head) || size <= kMaxUnsignedMediaSize;
}

void
MediaTags::Read(int fd, std::map<std::string, std::string>* values)
{
	SilenceReader();
	try {
		// The stream owns the descriptor from here on.
		TagLib::FileStream stream(fd, true);
		if (!stream.isOpen()) {
			close(fd);
			return;
		}
		TagLib::FileRef file(&stream, false);
		if (file.isNull() || file.tag() == NULL)
			return;
		const TagLib::Tag* tag = file.tag();
		AddText(values, "Audio:Artist", tag->artist());
		AddText(values, "Audio:Title", tag->title());
		AddText(values, "Audio:Album", tag->album());
		AddText(values, "Audio:Genre", tag->genre());
		AddText(values, "Audio:Comment", tag->comment());
		AddNumber(values, "Audio:Year", tag->year());
		AddNumber(values, "Audio:Track", tag->track());
	} catch (...) {
		// A file the reader cannot cope with has no tags.
	}
}

} // namespace BPrivate
