#include "MediaTags.h"

#include <string.h>
#include <strings.h>

#include <mutex>

#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/vorbisfile.h>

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
StartsWithMpegFrame(const std::string& head, size_t offset)
{
	return head.size() >= offset + 2
		&& static_cast<unsigned char>(head[offset]) == 0xFF
		&& (static_cast<unsigned char>(head[offset + 1]) & 0xE0) == 0xE0;
}

// A frame header whose version, layer, bit rate and sample rate are all
// ones that exist: what MPEG audio starts with.
bool
IsMpegFrameHeader(const std::string& bytes, size_t offset)
{
	if (!StartsWithMpegFrame(bytes, offset) || bytes.size() < offset + 4)
		return false;
	unsigned char versionAndLayer = bytes[offset + 1];
	unsigned char rates = bytes[offset + 2];
	int version = (versionAndLayer >> 3) & 0x03;
	int layer = (versionAndLayer >> 1) & 0x03;
	int bitRate = rates >> 4;
	int sampleRate = (rates >> 2) & 0x03;
	return version != 1 && layer != 0 && bitRate != 0 && bitRate != 15
		&& sampleRate != 3;
}

// Where the audio after an ID3v2 tag at the start of head begins; -1 when
// the header is damaged.
off_t
EndOfId3v2Tag(const std::string& head)
{
	const size_t kHeaderSize = 10;
	if (head.size() < kHeaderSize || !StartsWith(head, 0, "ID3", 3)
		|| static_cast<unsigned char>(head[3]) == 0xFF
		|| static_cast<unsigned char>(head[4]) == 0xFF)
		return -1;
	off_t size = 0;
	for (size_t i = 6; i < kHeaderSize; i++) {
		unsigned char byte = head[i];
		if (byte >= 0x80)
			return -1;
		size = size << 7 | byte;
	}
	const unsigned char kFooterFlag = 0x10;
	bool hasFooter = (static_cast<unsigned char>(head[5]) & kFooterFlag) != 0;
	return kHeaderSize + size + (hasFooter ? kHeaderSize : 0);
}

enum class OggCodec { kUnknown, kVorbis, kOpus };

// The codec named by the first packet of the first page.
OggCodec
OggCodecOf(const std::string& head)
{
	const size_t kPageHeaderSize = 27;
	if (head.size() < kPageHeaderSize || !StartsWith(head, 0, "OggS", 4))
		return OggCodec::kUnknown;
	size_t packet = kPageHeaderSize
		+ static_cast<unsigned char>(head[kPageHeaderSize - 1]);
	if (StartsWith(head, packet, "\x01vorbis", 7))
		return OggCodec::kVorbis;
	if (StartsWith(head, packet, "OpusHead", 8))
		return OggCodec::kOpus;
	return OggCodec::kUnknown;
}

// Each attribute read from tags, and the tag's text or number.
struct TagName {
	const char* name;
	TagLib::String (TagLib::Tag::*text)() const;
	unsigned int (TagLib::Tag::*number)() const;
};

const TagName kTagNames[] = {
	{"Audio:Artist", &TagLib::Tag::artist, NULL},
	{"Audio:Title", &TagLib::Tag::title, NULL},
	{"Audio:Album", &TagLib::Tag::album, NULL},
	{"Audio:Genre", &TagLib::Tag::genre, NULL},
	{"Audio:Comment", &TagLib::Tag::comment, NULL},
	{"Audio:Year", NULL, &TagLib::Tag::year},
	{"Audio:Track", NULL, &TagLib::Tag::track},
};

const TagName*
FindTagName(const char* name)
{
	if (name == NULL)
		return NULL;
	for (const TagName& tagName : kTagNames) {
		if (strcmp(name, tagName.name) == 0)
			return &tagName;
	}
	return NULL;
}

bool
TextValue(const TagLib::String& text, std::string* value)
{
	std::string utf8 = text.to8Bit(true);
	// A zero byte would end the string early for every reader.
	utf8.resize(strnlen(utf8.c_str(), utf8.size()));
	// A damaged tag can hold text that does not convert (a lone surrogate
	// of UTF-16): such a value is left out rather than handed on broken.
	if (utf8.empty() || !IsValidUtf8(utf8))
		return false;
	*value = std::move(utf8);
	return true;
}

bool
NumberValue(unsigned int number, std::string* value)
{
	if (number == 0)
		return false;
	*value = std::to_string(number);
	return true;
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
	return StartsWithMpegFrame(head, 0) || size <= kMaxUnsignedMediaSize;
}

bool
MediaTags::IsTagName(const char* name)
{
	return FindTagName(name) != NULL;
}

MediaTags::MediaTags(int fd, off_t size, const std::string& head)
	:
	fStream(fd, size, head)
{
	SilenceReader();
	try {
		TagLib::File* file = _OpenBySignature(head);
		if (file != NULL)
			fFile = TagLib::FileRef(file);
		else
			fFile = TagLib::FileRef(&fStream, false);
	} catch (...) {
		// A file the reader cannot cope with has no tags.
		fFile = TagLib::FileRef();
	}
}

MediaTags::~MediaTags()
{
}

bool
MediaTags::Find(const char* name, std::string* value) const
{
	const TagName* tagName = FindTagName(name);
	if (tagName == NULL || fFile.isNull() || fFile.tag() == NULL)
		return false;
	const TagLib::Tag* tag = fFile.tag();
	try {
		if (tagName->text != NULL)
			return TextValue((tag->*tagName->text)(), value);
		return NumberValue((tag->*tagName->number)(), value);
	} catch (...) {
		return false;
	}
}

// The reader for a signature that names the format beyond doubt; NULL for
// any other file. Guessing costs the reader a pass over the head for every
// format it knows.
TagLib::File*
MediaTags::_OpenBySignature(const std::string& head)
{
	TagLib::ID3v2::FrameFactory* frames = TagLib::ID3v2::FrameFactory::instance();
	if (StartsWith(head, 0, "ID3", 3)) {
		// Tagged MPEG audio, or a FLAC stream behind a tag.
		off_t audio = EndOfId3v2Tag(head);
		if (audio < 0)
			return NULL;
		fStream.seek(audio, TagLib::IOStream::Beginning);
		TagLib::ByteVector start = fStream.readBlock(4);
		fStream.seek(0, TagLib::IOStream::Beginning);
		std::string audioHead(start.data(), start.size());
		if (StartsWith(audioHead, 0, "fLaC", 4))
			return new TagLib::FLAC::File(&fStream, frames, false);
		if (IsMpegFrameHeader(audioHead, 0))
			return new TagLib::MPEG::File(&fStream, frames, false);
		return NULL;
	}
	if (StartsWith(head, 0, "fLaC", 4))
		return new TagLib::FLAC::File(&fStream, frames, false);
	if (StartsWith(head, 4, "ftyp", 4))
		return new TagLib::MP4::File(&fStream, false);
	switch (OggCodecOf(head)) {
		case OggCodec::kVorbis:
			return new TagLib::Ogg::Vorbis::File(&fStream, false);
		case OggCodec::kOpus:
			return new TagLib::Ogg::Opus::File(&fStream, false);
		case OggCodec::kUnknown:
			break;
	}
	if (IsMpegFrameHeader(head, 0))
		return new TagLib::MPEG::File(&fStream, frames, false);
	return NULL;
}

} // namespace BPrivate
