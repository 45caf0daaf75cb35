// be_media_tags: the tags of media files read by TagLib.
#include "MediaTagsModule.h"

#include <new>
#include <string>

#include "TagReader.h"

namespace BPrivate {

namespace {

// The values of the enums the kit sends, checked before they become ones.
bool
IsField(int32 field)
{
	return field >= kArtistField && field <= kTrackField;
}

bool
IsFormat(int32 format)
{
	return format >= kDetectedFormat && format <= kOpusFormat;
}

TagReader*
Open(int fd, off_t size, const char* head, size_t headLength, int32 format)
{
	try {
		return new TagReader(fd, size, std::string(head, headLength),
			IsFormat(format) ? static_cast<media_tag_format>(format)
				: kDetectedFormat);
	} catch (...) {
		return NULL;
	}
}


void
Close(TagReader* reader)
{
	delete reader;
}


bool
FindText(const TagReader* reader, int32 field,
	MediaTagsModule::TextFunction store, void* context)
{
	std::string text;
	if (reader == NULL || !IsField(field)
		|| !reader->FindText(static_cast<media_tag_field>(field), &text))
		return false;
	store(context, text.data(), text.size());
	return true;
}


bool
FindNumber(const TagReader* reader, int32 field, uint32* value)
{
	return reader != NULL && IsField(field)
		&& reader->FindNumber(static_cast<media_tag_field>(field), value);
}


const MediaTagsModule kModule = {
	kMediaTagsModuleVersion,
	&Open,
	&Close,
	&FindText,
	&FindNumber,
};

} // namespace

} // namespace BPrivate


const void*
tandrel_media_tags_module(uint32 version)
{
	return version == BPrivate::kMediaTagsModuleVersion
		? &BPrivate::kModule : NULL;
}
