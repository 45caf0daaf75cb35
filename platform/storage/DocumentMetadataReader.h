// The metadata of one PDF document as the Document:* attributes, read by
// poppler: Document:Title, Document:Author and Document:Subject from the
// info dictionary, or from the XMP packet (dc:title, dc:creator,
// dc:description) where the dictionary has none, as in documents of PDF
// 2.0; Document:DOI from the XMP packet's prism:doi or a dc:identifier that
// is a DOI, else the dictionary's "doi" entry, else a DOI that its Subject
// or Keywords name as one ("doi:10.1000/182").
//
// The library opens the file by name, so it is handed /proc/self/fd/N of
// the caller's descriptor: the very file, never the path again. It reads
// the cross-reference table and the objects it needs, not the whole file,
// unless a damaged table has to be rebuilt from every object in it: a
// document larger than kMaxRebuiltSize whose trailer does not lead to a
// table (a download cut short, most often) is not handed to it and has no
// attributes. A document that needs a password has none either; one
// encrypted without a user password opens as any other.
//
// Reads what it is asked for at construction, and only what that needs:
// each entry of the dictionary costs poppler a fetch and parse of it, and
// the packet a stream read 256 bytes at a time. Any thread (poppler's
// reports of damaged files are silenced, and its global tables kept, once
// for the process).
#ifndef STORAGE_DOCUMENT_METADATA_READER_H
#define STORAGE_DOCUMENT_METADATA_READER_H

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace BPrivate {

class DocumentMetadataReader {
public:
	typedef std::vector<std::pair<const char*, std::string>> Attributes;

	// The attributes a read is asked for, as bits.
	enum {
		kTitle = 1 << 0,
		kAuthor = 1 << 1,
		kSubject = 1 << 2,
		kDoi = 1 << 3,
		kEverything = kTitle | kAuthor | kSubject | kDoi
	};

	// The bit of an attribute's name; 0 for a name of no document.
	static unsigned BitOf(const char* name);

	// The largest document whose table is rebuilt: poppler reads about
	// 70 MiB a second doing it.
	static constexpr off_t kMaxRebuiltSize = 16 * 1024 * 1024;

	// Reads the attributes wanted (bits) of the regular file open for
	// reading as fd, size bytes long; its offset does not matter and is not
	// changed.
	DocumentMetadataReader(int fd, off_t size, unsigned wanted = kEverything);

	// Each attribute wanted and found, by name, its value tidied
	// (DocumentText) and not empty; the same whatever else was wanted.
	const Attributes& Found() const { return fFound; }

private:
	class Metadata;

	static bool _HasTable(int fd, off_t size);
	static std::string _Doi(Metadata& metadata);
	bool _Add(const char* name, const std::string& value);

	Attributes fFound;
};

} // namespace BPrivate

#endif // STORAGE_DOCUMENT_METADATA_READER_H
