// The metadata of PDF documents (be_document_metadata), through its table of
// functions as the storage kit calls it, built as fuzz_document_metadata.
//
// The input is the whole file, kept in memory behind a descriptor as a
// regular file is. Whatever it holds, each attribute the reader reports is
// one of the names asked for, reported once, its value UTF-8 without a zero
// byte, not empty and no longer than an extended attribute holds; and the
// descriptor's offset is left where it was.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include <MetadataModule.h>

#include "MetadataModuleCheck.h"

extern "C" const void* tandrel_document_metadata_module(uint32 version);

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const BPrivate::MetadataModule* module
		= static_cast<const BPrivate::MetadataModule*>(
			tandrel_document_metadata_module(BPrivate::kMetadataModuleVersion));
	static const char* const kNames[] = {
		"Document:Title", "Document:Author", "Document:Subject", "Document:DOI",
	};
	// The kit asks for one name, then for the rest; which names, from the
	// size, so that each input is read once.
	std::vector<const char*> wanted;
	unsigned bits = size % 15 + 1;
	for (size_t i = 0; i < 4; i++) {
		if ((bits & (1u << i)) != 0)
			wanted.push_back(kNames[i]);
	}
	fuzzing::CheckMetadataModule(module, wanted, data, size, NULL,
		fuzzing::Asking::kTheNamesGiven);
	return 0;
}
