// Reads the embedded tags of a media file (ID3v1/v2, Vorbis comments, FLAC,
// MP4 and whatever else TagLib knows) as the Audio:* attributes. Stateless;
// any thread.
#ifndef STORAGE_MEDIA_TAGS_H
#define STORAGE_MEDIA_TAGS_H

#include <sys/types.h>

#include <map>
#include <string>

namespace BPrivate {

class MediaTags {
public:
	// Whether a file is worth handing to the tag reader, from its name, the
	// first bytes of its contents and its size: a strong signature in the
	// contents, or a media name with contents that do not rule it out.
	static bool LooksLikeMedia(const std::string& name,
		const std::string& head, off_t size);

	// Adds the tags of the regular file open as fd (which it closes) to
	// values, named Audio:Artist, Audio:Title, ...; text in UTF-8, year and
	// track in decimal, empty and zero ones left out.
	static void Read(int fd, std::map<std::string, std::string>* values);
};

} // namespace BPrivate

#endif // STORAGE_MEDIA_TAGS_H
