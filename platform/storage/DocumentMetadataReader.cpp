#include "DocumentMetadataReader.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <poppler-document.h>
#include <poppler-global.h>

#include "DocumentDoi.h"
#include "DocumentText.h"
#include "DocumentXmp.h"
#include "MetadataModule.h"

namespace BPrivate {

namespace {

// poppler reports damaged files on standard error; a damaged file here is
// ordinary outside input, answered by "no attribute".
void
IgnoreReport(const std::string&, void*)
{
}

// The smallest document poppler opens: a catalog and an empty page tree.
std::string
EmptyDocument()
{
	std::string pdf = "%PDF-1.4\n";
	size_t catalog = pdf.size();
	pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
	size_t pages = pdf.size();
	pdf += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
	size_t xref = pdf.size();
	char table[160];
	snprintf(table, sizeof(table), "xref\n0 3\n0000000000 65535 f \n"
		"%010zu 00000 n \n%010zu 00000 n \n", catalog, pages);
	return pdf + table + "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n"
		+ std::to_string(xref) + "\n%%EOF\n";
}

// poppler makes its global tables (character names, encodings, the font
// setup) when a document opens while no other is open, and drops them
// when the last one closes: 0.7 ms of every document read on its own, ten
// times what opening a small one costs otherwise. One empty document in
// memory, kept for the life of the process, keeps them. Its reports of
// damaged files are silenced once too.
void
PrepareLibrary()
{
	static std::once_flag once;
	std::call_once(once, [] {
		poppler::set_debug_error_function(&IgnoreReport, NULL);
		static const std::string contents = EmptyDocument();
		// Never deleted: it holds the tables until the process ends.
		static poppler::document* kept = poppler::document::load_from_raw_data(
			contents.data(), contents.size());
		(void)kept;
	});
}

std::string
TextOf(const poppler::ustring& text)
{
	return DocumentText::FromUnits(text.data(), text.size());
}

// The attributes taken from an entry of the dictionary, else from the
// packet.
struct TextAttribute {
	unsigned bit;
	const char* name;
	const char* key;
	const std::string& (DocumentXmp::*fromPacket)() const;
};

const TextAttribute kTextAttributes[] = {
	{DocumentMetadataReader::kTitle, "Document:Title", "Title",
		&DocumentXmp::Title},
	{DocumentMetadataReader::kAuthor, "Document:Author", "Author",
		&DocumentXmp::Author},
	{DocumentMetadataReader::kSubject, "Document:Subject", "Subject",
		&DocumentXmp::Subject},
};

const char kDoiName[] = "Document:DOI";

} // namespace

// The metadata of an open document, each part fetched from it the first
// time it is needed, and once.
class DocumentMetadataReader::Metadata {
public:
	explicit Metadata(const poppler::document& document)
		:
		fDocument(document)
	{
	}

	// The dictionary's entry key, as text; empty when it has none.
	const std::string& Info(const char* key)
	{
		auto found = fInfo.find(key);
		if (found == fInfo.end())
			found = fInfo.emplace(key, TextOf(fDocument.info_key(key))).first;
		return found->second;
	}

	// The dictionary's "doi" entry, however its producer spelled the key.
	std::string InfoDoi()
	{
		for (const std::string& key : fDocument.info_keys()) {
			if (strcasecmp(key.c_str(), "doi") == 0)
				return DocumentDoi::FromIdentifier(Info(key.c_str()));
		}
		return std::string();
	}

	const DocumentXmp& Xmp()
	{
		if (!fXmp.has_value()) {
			poppler::ustring packet = fDocument.metadata();
			fXmp.emplace(DocumentText::BytesOf(packet.data(), packet.size()));
		}
		return *fXmp;
	}

private:
	const poppler::document& fDocument;
	std::map<std::string, std::string> fInfo;
	std::optional<DocumentXmp> fXmp;
};

unsigned
DocumentMetadataReader::BitOf(const char* name)
{
	if (name == NULL)
		return 0;
	for (const TextAttribute& attribute : kTextAttributes) {
		if (strcmp(name, attribute.name) == 0)
			return attribute.bit;
	}
	return strcmp(name, kDoiName) == 0 ? kDoi : 0;
}

DocumentMetadataReader::DocumentMetadataReader(int fd, off_t size,
	unsigned wanted)
{
	if ((wanted & kEverything) == 0
		|| (size > kMaxRebuiltSize && !_HasTable(fd, size)))
		return;
	PrepareLibrary();
	std::string path = "/proc/self/fd/" + std::to_string(fd);
	std::unique_ptr<poppler::document> document(
		poppler::document::load_from_file(path));
	if (document == NULL || document->is_locked())
		return;

	Metadata metadata(*document);
	for (const TextAttribute& attribute : kTextAttributes) {
		// An empty or blank entry is as good as none.
		if ((wanted & attribute.bit) != 0
			&& !_Add(attribute.name, metadata.Info(attribute.key)))
			_Add(attribute.name, (metadata.Xmp().*attribute.fromPacket)());
	}
	if ((wanted & kDoi) != 0)
		_Add(kDoiName, _Doi(metadata));
}

// The packet's DOI, else the dictionary's, else one its Subject or
// Keywords name; each entry looked up only when the one before is missing.
std::string
DocumentMetadataReader::_Doi(Metadata& metadata)
{
	std::string doi = metadata.Xmp().Doi();
	if (doi.empty())
		doi = metadata.InfoDoi();
	if (doi.empty())
		doi = DocumentDoi::FindInText(metadata.Info("Subject"));
	if (doi.empty())
		doi = DocumentDoi::FindInText(metadata.Info("Keywords"));
	return doi;
}

// Whether the trailer at the end of the file (its "startxref", in the last
// 1 KiB as readers look for it) gives the offset of a cross-reference
// table or stream: "xref", or the "N G obj" of the stream.
bool
DocumentMetadataReader::_HasTable(int fd, off_t size)
{
	const off_t kTailSize = 1024;
	off_t tailStart = size > kTailSize ? size - kTailSize : 0;
	std::string tail(size - tailStart, '\0');
	if (pread(fd, tail.data(), tail.size(), tailStart) != ssize_t(tail.size()))
		return false;
	size_t keyword = tail.rfind("startxref");
	if (keyword == std::string::npos)
		return false;
	const char* digits = tail.c_str() + keyword + strlen("startxref");
	char* end;
	errno = 0;
	long long offset = strtoll(digits, &end, 10);
	if (end == digits || errno != 0 || offset < 0 || offset >= size)
		return false;

	char start[64] = "";
	ssize_t length = pread(fd, start, sizeof(start) - 1, offset);
	if (length <= 0)
		return false;
	start[length] = '\0';
	const char* text = start + strspn(start, " \t\r\n\f");
	if (strncmp(text, "xref", 4) == 0)
		return true;
	unsigned long number;
	unsigned long generation;
	int consumed = 0;
	return sscanf(text, "%lu %lu obj%n", &number, &generation, &consumed) == 2
		&& consumed > 0;
}

// Adds name with value, unless value is blank; whether it did.
bool
DocumentMetadataReader::_Add(const char* name, const std::string& value)
{
	std::string tidy = DocumentText::Tidy(value, kMaxMetadataValueLength);
	if (tidy.empty())
		return false;
	fFound.emplace_back(name, std::move(tidy));
	return true;
}

} // namespace BPrivate
