// The table of functions of a metadata reader: a private library of the
// storage kit that derives attributes from one kind of file through a large
// library (photos through Exiv2, PDF documents through poppler, EPUB books
// through libzip and pugixml, media containers through MediaInfo). The kit
// loads each reader the first time a file of its kind is asked for (see
// KitModule.h), so that none of those libraries costs a start that does not
// need it.
//
// A reader is handed one regular file, already open, and reports every
// attribute it finds in it at once, or, where its library can take less,
// only the names asked for; the kit keeps them for the node's lifetime.
// The functions never throw and never read a whole file to find metadata
// the format keeps in a known place. A file the reader cannot cope with
// simply has no attributes.
#ifndef STORAGE_METADATA_MODULE_H
#define STORAGE_METADATA_MODULE_H

#include <stddef.h>
#include <sys/types.h>

#include <SupportDefs.h>

namespace BPrivate {

const uint32 kMetadataModuleVersion = 2;

// The most bytes of a value a reader reports, as for an extended attribute;
// a longer value is cut at the last whole UTF-8 character that fits.
const size_t kMaxMetadataValueLength = 64 * 1024;

struct MetadataModule {
	// Receives one attribute: its name (one of the reader's names) and its
	// value, valid UTF-8 without a zero byte, not empty, at most
	// kMaxMetadataValueLength bytes. Called at most once per name.
	typedef void (*AttributeFunction)(void* context, const char* name,
		const char* value, size_t length);

	uint32 version;

	// Reads the regular file open for reading as fd, size bytes long, whose
	// first headLength bytes are head, and hands each attribute found to
	// store. The descriptor stays its caller's: the reader neither closes
	// it nor keeps it after returning, and reads through it with pread()
	// (or a library reading through it) without relying on its offset.
	void (*read)(int fd, off_t size, const char* head, size_t headLength,
		AttributeFunction store, void* context);

	// As read(), but hands store only the names in wanted (a list of the
	// reader's names ended by NULL), each with the value read() gives it,
	// and reads only what those need. NULL for a reader whose library
	// takes everything at once anyway: the kit then calls read().
	void (*readNames)(int fd, off_t size, const char* head,
		size_t headLength, const char* const* wanted, AttributeFunction store,
		void* context);
};

} // namespace BPrivate

#endif // STORAGE_METADATA_MODULE_H
