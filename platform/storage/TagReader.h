// TagReader: TagLib's view of the tags of one media file, read once, at
// construction, through a descriptor its owner keeps open for as long as the
// reader lives. Audio properties are never read. Part of be_media_tags (see
// MediaTagsModule.h); owned by one thread.
#ifndef STORAGE_TAG_READER_H
#define STORAGE_TAG_READER_H

#include <sys/types.h>

#include <string>

#include <taglib/fileref.h>

#include "DescriptorStream.h"
#include "MediaTagsModule.h"

namespace BPrivate {

class TagReader {
public:
	TagReader(int fd, off_t size, const std::string& head,
		media_tag_format format);

	// The tag's text as TagLib converts it to UTF-8; false when the file
	// has no tag or no such field.
	bool FindText(media_tag_field field, std::string* text) const;
	bool FindNumber(media_tag_field field, uint32* value) const;

private:
	TagReader(const TagReader&) = delete;
	TagReader& operator=(const TagReader&) = delete;

	TagLib::File* _Open(media_tag_format format);

	// The reader holds on to the stream: declared first, so that it is
	// destroyed last.
	DescriptorStream fStream;
	TagLib::FileRef fFile;
};

} // namespace BPrivate

#endif // STORAGE_TAG_READER_H
