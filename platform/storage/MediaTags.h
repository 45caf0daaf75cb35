// The embedded tags of one media file (ID3v1/v2, APE, Vorbis comments, FLAC,
// MP4 and whatever else TagLib knows) as the Audio:* attributes.
//
// The file is read once, at construction, through a descriptor its owner
// keeps open for as long as the tags live; the text of each tag is converted
// only when it is asked for. The reader is chosen by the file's signature
// where that is unambiguous (ID3v2 before MPEG audio or FLAC, MPEG frames,
// FLAC, Ogg Vorbis, Opus, MP4); anything else is left to TagLib's own
// detection by the contents. Audio properties are never read. TagLib is
// loaded with be_media_tags (MediaTagsModule.h) when the first media file is
// read; where that library is missing, no file has tags.
//
// Owned by the derived attributes of one node and used by the thread that
// owns the node.
#ifndef STORAGE_MEDIA_TAGS_H
#define STORAGE_MEDIA_TAGS_H

#include <sys/types.h>

#include <string>

#include <SupportDefs.h>

namespace BPrivate {

class TagReader;
struct MediaTagsModule;

class MediaTags {
public:
	// Whether a file is worth handing to the tag reader, from its name, the
	// first bytes of its contents and its size: a strong signature in the
	// contents, or a media name with contents that do not rule it out.
	static bool LooksLikeMedia(const std::string& name,
		const std::string& head, off_t size);

	// Whether name is one of the attributes read from tags.
	static bool IsTagName(const char* name);

	// Reads the tags of the regular file open for reading as fd, size bytes
	// long, whose first bytes (up to a block of DescriptorStream) are head.
	MediaTags(int fd, off_t size, const std::string& head);
	~MediaTags();

	// The value of the tag attribute name (Audio:Artist, ...): text in
	// UTF-8, year and track in decimal. False when the file has none, or an
	// empty or zero one.
	bool Find(const char* name, std::string* value) const;

private:
	MediaTags(const MediaTags&) = delete;
	MediaTags& operator=(const MediaTags&) = delete;

	static int32 _FormatOf(int fd, const std::string& head);

	const MediaTagsModule* fModule;
	TagReader* fReader;
};

} // namespace BPrivate

#endif // STORAGE_MEDIA_TAGS_H
