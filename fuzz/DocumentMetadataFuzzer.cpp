// The metadata of PDF documents (be_document_metadata), through its table of
// functions as the storage kit calls it, built as fuzz_document_metadata.
//
// The input is the whole file, kept in memory behind a descriptor as a
// regular file is. Whatever it holds, each attribute the reader reports is
// one of its four names, reported once, its value UTF-8 without a zero
// byte, not empty and no longer than an extended attribute holds, and one
// of the names asked for; and the descriptor's offset is left where it was.

#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <set>
#include <string>

#include <MetadataModule.h>

#include "FuzzCheck.h"

extern "C" const void* tandrel_document_metadata_module(uint32 version);

namespace {

using BPrivate::MetadataModule;
using fuzzing::Check;

const char* const kNames[] = {
	"Document:Title", "Document:Author", "Document:Subject", "Document:DOI",
};

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool
IsUtf8(const unsigned char* bytes, size_t length)
{
	size_t i = 0;
	while (i < length) {
		unsigned char lead = bytes[i];
		size_t extra;
		uint32_t minimum;
		uint32_t code;
		if (lead < 0x80) {
			i++;
			continue;
		} else if ((lead & 0xe0) == 0xc0) {
			extra = 1;
			minimum = 0x80;
			code = lead & 0x1f;
		} else if ((lead & 0xf0) == 0xe0) {
			extra = 2;
			minimum = 0x800;
			code = lead & 0x0f;
		} else if ((lead & 0xf8) == 0xf0) {
			extra = 3;
			minimum = 0x10000;
			code = lead & 0x07;
		} else
			return false;
		if (length - i <= extra)
			return false;
		for (size_t k = 1; k <= extra; k++) {
			if ((bytes[i + k] & 0xc0) != 0x80)
				return false;
			code = code << 6 | (bytes[i + k] & 0x3f);
		}
		if (code < minimum || code > 0x10ffff
			|| (code >= 0xd800 && code <= 0xdfff))
			return false;
		i += extra + 1;
	}
	return true;
}

bool
IsReaderName(const char* name)
{
	for (const char* known : kNames) {
		if (strcmp(name, known) == 0)
			return true;
	}
	return false;
}

void
CheckAttribute(void* context, const char* name, const char* value,
	size_t length)
{
	auto& reported = *static_cast<std::set<std::string>*>(context);
	Check(name != NULL && IsReaderName(name));
	Check(reported.insert(name).second);
	Check(length > 0 && length <= BPrivate::kMaxMetadataValueLength);
	Check(memchr(value, '\0', length) == NULL);
	Check(IsUtf8(reinterpret_cast<const unsigned char*>(value), length));
}

// A descriptor of a file in memory holding the bytes given.
int
FileHolding(const uint8_t* data, size_t size)
{
	int fd = memfd_create("document", MFD_CLOEXEC);
	Check(fd >= 0);
	size_t written = 0;
	while (written < size) {
		ssize_t length = write(fd, data + written, size - written);
		Check(length > 0);
		written += length;
	}
	return fd;
}

} // namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static auto module = static_cast<const MetadataModule*>(
		tandrel_document_metadata_module(BPrivate::kMetadataModuleVersion));
	Check(module != NULL);

	int fd = FileHolding(data, size);
	const off_t kOffset = 3;
	Check(lseek(fd, kOffset, SEEK_SET) == kOffset);
	std::set<std::string> reported;
	size_t headLength = size < 4096 ? size : 4096;
	// The kit asks for one name, then for the rest; which names, from the
	// size, so that each input is read once.
	const char* wanted[5] = {};
	size_t count = 0;
	unsigned bits = size % 15 + 1;
	for (size_t i = 0; i < 4; i++) {
		if ((bits & (1u << i)) != 0)
			wanted[count++] = kNames[i];
	}
	module->readNames(fd, size, reinterpret_cast<const char*>(data),
		headLength, wanted, &CheckAttribute, &reported);
	for (const std::string& name : reported) {
		bool asked = false;
		for (size_t i = 0; i < count; i++)
			asked = asked || name == wanted[i];
		Check(asked);
	}
	Check(lseek(fd, 0, SEEK_CUR) == kOffset);
	close(fd);
	return 0;
}
