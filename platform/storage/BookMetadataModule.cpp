// be_book_metadata: the Book:* attributes of EPUB books, read with libzip
// and pugixml (BookMetadataReader.h).
#include "BookMetadataReader.h"
#include "MetadataModule.h"
#include "MetadataText.h"

extern "C" __attribute__((visibility("default"))) const void*
tandrel_book_metadata_module(uint32 version);

namespace BPrivate {

namespace {

void
Read(int fd, off_t size, const char*, size_t,
	MetadataModule::AttributeFunction store, void* context)
{
	try {
		BookMetadata metadata;
		if (!BookMetadataReader(fd, size).Read(&metadata))
			return;
		MetadataText::Hand("Book:Title", metadata.title, store, context);
		MetadataText::Hand("Book:Author", metadata.author, store, context);
		MetadataText::Hand("Book:ISBN", metadata.isbn, store, context);
		MetadataText::Hand("Book:Language", metadata.language, store, context);
	} catch (...) {
		// Memory ran out: the book has no attributes.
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
tandrel_book_metadata_module(uint32 version)
{
	return version == BPrivate::kMetadataModuleVersion
		? &BPrivate::kModule : NULL;
}
