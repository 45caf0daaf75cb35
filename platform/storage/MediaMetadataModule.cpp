// be_media_metadata: the Media:* attributes of video and other media
// containers, read with MediaInfo (MediaMetadataReader.h).
#include "MediaMetadataReader.h"
#include "MetadataModule.h"
#include "MetadataText.h"

extern "C" __attribute__((visibility("default"))) const void*
tandrel_media_metadata_module(uint32 version);

namespace BPrivate {

namespace {

void
Read(int fd, off_t size, const char* head, size_t headLength,
	MetadataModule::AttributeFunction store, void* context)
{
	try {
		// The name is not handed over: only an old QuickTime file needs
		// it, and MediaInfo tells that one by itself.
		media_container container = MediaContainerSignature::KindOf(
			std::string(), head != NULL ? std::string(head, headLength)
				: std::string());
		MediaMetadata metadata;
		if (!MediaMetadataReader(fd, size, container).Read(&metadata))
			return;
		MetadataText::Hand("Media:Title", metadata.title, store, context);
		MetadataText::Hand("Media:Year", metadata.year, store, context);
	} catch (...) {
		// Memory ran out: the file has no attributes.
	}
}

const MetadataModule kModule = {
	kMetadataModuleVersion,
	&Read,
	NULL,
};

} // namespace

} // namespace BPrivate


const void*
tandrel_media_metadata_module(uint32 version)
{
	return version == BPrivate::kMetadataModuleVersion
		? &BPrivate::kModule : NULL;
}
