// The table of functions of be_media_tags, the library that reads the tags
// of media files through TagLib. The storage kit loads it only when the
// first media file's tags are asked for (see KitModule.h and MediaTags.h):
// TagLib costs every start otherwise.
//
// The functions never throw; a file the reader cannot cope with has no tags.
#ifndef STORAGE_MEDIA_TAGS_MODULE_H
#define STORAGE_MEDIA_TAGS_MODULE_H

#include <sys/types.h>

#include <SupportDefs.h>

namespace BPrivate {

class TagReader;

const uint32 kMediaTagsModuleVersion = 1;
const char kMediaTagsModuleEntry[] = "tandrel_media_tags_module";

// The reader a file's signature calls for; kDetectedFormat leaves the choice
// to the reader's own look at the contents.
enum media_tag_format {
	kDetectedFormat = 0,
	kMpegFormat,
	kFlacFormat,
	kMp4Format,
	kVorbisFormat,
	kOpusFormat,
};

// The tags a reader answers, text ones before numbers.
enum media_tag_field {
	kArtistField = 0,
	kTitleField,
	kAlbumField,
	kGenreField,
	kCommentField,
	kYearField,
	kTrackField,
};

struct MediaTagsModule {
	// Receives the text of a tag, in UTF-8 as the reader converted it.
	typedef void (*TextFunction)(void* context, const char* text,
		size_t length);

	uint32 version;

	// Reads the tags of the regular file open for reading as fd, size bytes
	// long, whose first headLength bytes are head (up to a block of
	// DescriptorStream), with the reader format names; NULL only when
	// memory runs out. The reader reads through fd until it is closed.
	TagReader* (*open)(int fd, off_t size, const char* head,
		size_t headLength, int32 format);
	void (*close)(TagReader* reader);

	// A text field's value through store; false when the file has none.
	bool (*findText)(const TagReader* reader, int32 field,
		TextFunction store, void* context);
	// A number field's value; false when the file has none.
	bool (*findNumber)(const TagReader* reader, int32 field, uint32* value);
};

} // namespace BPrivate

extern "C" __attribute__((visibility("default"))) const void*
tandrel_media_tags_module(uint32 version);

#endif // STORAGE_MEDIA_TAGS_MODULE_H
