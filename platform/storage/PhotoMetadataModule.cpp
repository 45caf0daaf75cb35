// be_photo_metadata: the Image:* attributes of photos, read by Exiv2 (see
// PhotoMetadataReader.h).
#include "MetadataModule.h"

#include "PhotoMetadataReader.h"

extern "C" __attribute__((visibility("default"))) const void*
tandrel_photo_metadata_module(uint32 version);

namespace BPrivate {

namespace {

void
Read(int fd, off_t, const char*, size_t, MetadataModule::AttributeFunction store,
	void* context)
{
	try {
		PhotoMetadataReader reader(fd);
		for (const auto& [name, value] : reader.Found())
			store(context, name, value.data(), value.size());
	} catch (...) {
		// Memory ran out.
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
tandrel_photo_metadata_module(uint32 version)
{
	return version == BPrivate::kMetadataModuleVersion
		? &BPrivate::kModule : NULL;
}
