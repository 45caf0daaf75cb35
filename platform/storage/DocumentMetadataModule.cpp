// be_document_metadata: the metadata of PDF documents read by poppler.
#include "MetadataModule.h"

#include "DocumentMetadataReader.h"

extern "C" __attribute__((visibility("default"))) const void*
tandrel_document_metadata_module(uint32 version);

namespace BPrivate {

namespace {

void
ReadWanted(int fd, off_t size, unsigned wanted,
	MetadataModule::AttributeFunction store, void* context)
{
	try {
		DocumentMetadataReader reader(fd, size, wanted);
		for (const auto& [name, value] : reader.Found())
			store(context, name, value.data(), value.size());
	} catch (...) {
		// Out of memory: the document has no attributes.
	}
}

void
Read(int fd, off_t size, const char*, size_t,
	MetadataModule::AttributeFunction store, void* context)
{
	ReadWanted(fd, size, DocumentMetadataReader::kEverything, store, context);
}

void
ReadNames(int fd, off_t size, const char*, size_t, const char* const* wanted,
	MetadataModule::AttributeFunction store, void* context)
{
	unsigned bits = 0;
	for (size_t i = 0; wanted != NULL && wanted[i] != NULL; i++)
		bits |= DocumentMetadataReader::BitOf(wanted[i]);
	ReadWanted(fd, size, bits, store, context);
}

const MetadataModule kModule = {
	kMetadataModuleVersion,
	&Read,
	&ReadNames,
};

} // namespace

} // namespace BPrivate


const void*
tandrel_document_metadata_module(uint32 version)
{
	return version == BPrivate::kMetadataModuleVersion
		? &BPrivate::kModule : NULL;
}
