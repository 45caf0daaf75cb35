// The derived attributes of a PDF document read through BNode, against
// poppler (and pugixml) reading the same things directly.
//
// Each iteration opens a fresh node, as the scan does for every file, so the
// node's cache of derived values never answers from an earlier read. The
// documents are a one-page note of 2 KiB and a paper of 3 MiB (its page
// drawing text), both with an info dictionary and an XMP packet.
//
// A node asked for one attribute first has the reader take that one alone:
// Document:Title one entry of the info dictionary, Document:DOI the XMP
// packet. The floor of Document:Title opens the document with poppler,
// takes the three entries and the packet, and pugixml parses the packet;
// a second floor, not one of the figures with a goal, takes the title
// alone. Document:DOI is compared with poppler handing out the packet and
// pugixml finding prism:doi in it. A listing of the node's attributes has
// the reader take all four in one pass, and is compared with the first
// floor. No benchmark here asks one node for one name and then another:
// the kit would read those names together from then on, for every node of
// the process, and the figures of a single name would take both.
//
// The reader alone is measured too: its table called as the kit calls it,
// on a descriptor open for the whole run with the block the kit read from
// the file's head, against the same floors. Between the two lie the node's
// own checks (the file's type before it is opened, a stored attribute of
// the name, the type and size of what was opened, the block, the close).
//
// poppler keeps its global tables only while a document is open, and the
// reader keeps one open for that (DocumentMetadataReader.cpp); so do the
// floors here, whichever benchmark runs first.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <pugixml.hpp>

#include <KitModule.h>
#include <Node.h>
#include <StorageDefs.h>
#include <String.h>

#include "BenchReport.h"
#include "DocumentFixtures.h"
#include "MetadataModule.h"
#include "TestHome.h"

namespace {

const char kTitle[] = "Observation of Gravitational Waves";
const char kDoi[] = "10.1103/PhysRevLett.116.061102";

const int kNote = 0;
const int kPaper = 3 << 20;

std::string
DocumentPath(int contentSize)
{
	std::string path = std::string(getenv("HOME")) + "/paper-"
		+ std::to_string(contentSize) + ".pdf";
	storage_test::PdfContents contents;
	contents.info = std::string("/Title (") + kTitle + ")"
		" /Author (LIGO Scientific Collaboration) /Subject (Physics)"
		" /Keywords (gravitational waves; black holes)";
	contents.xmp = storage_test::XmpPacket(
		"xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
		" xmlns:prism=\"http://prismstandard.org/namespaces/basic/2.0/\"",
		std::string("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">")
			+ kTitle + "</rdf:li></rdf:Alt></dc:title>"
			"<prism:doi>" + kDoi + "</prism:doi>");
	contents.contentSize = contentSize;
	return testing_support::WriteFile(path, storage_test::MakePdf(contents))
		? path : std::string();
}

const std::string&
PathOf(int contentSize)
{
	static const std::string note = DocumentPath(kNote);
	static const std::string paper = DocumentPath(kPaper);
	return contentSize == kNote ? note : paper;
}

void
Silence(const std::string&, void*)
{
}

// An empty document in memory, open while the benchmarks run.
void
KeepTables()
{
	static const std::string contents = storage_test::MakePdf({});
	static poppler::document* kept = poppler::document::load_from_raw_data(
		contents.data(), contents.size());
	benchmark::DoNotOptimize(kept);
	poppler::set_debug_error_function(&Silence, NULL);
}

std::string
Utf8Of(const poppler::ustring& text)
{
	poppler::byte_array bytes = text.to_utf8();
	return std::string(bytes.begin(), bytes.end());
}

// The prism:doi of a packet, where its producers put it.
std::string
DoiOf(const poppler::ustring& packet)
{
	std::string bytes(packet.begin(), packet.end());
	pugi::xml_document xmp;
	xmp.load_buffer(bytes.data(), bytes.size());
	return xmp.child("x:xmpmeta").child("rdf:RDF").child("rdf:Description")
		.child("prism:doi").text().get();
}

// A fresh node of the document each time, reading name, which must be
// expected.
void
ReadDerived(benchmark::State& state, const char* name, const char* expected)
{
	const std::string& path = PathOf(state.range(0));
	for (auto _ : state) {
		BNode node(path.c_str());
		BString value;
		if (node.ReadAttrString(name, &value) != B_OK || value != expected) {
			state.SkipWithError("not derived from the document");
			break;
		}
		benchmark::DoNotOptimize(value.String());
	}
}

void
KeepValue(void* context, const char*, const char* value, size_t length)
{
	static_cast<std::string*>(context)->assign(value, length);
}

// The reader's table reading name alone from the paper, which must give
// expected.
void
ReadThroughTable(benchmark::State& state, const char* name,
	const char* expected)
{
	static BPrivate::KitModule library(TANDREL_DOCUMENT_METADATA_LIBRARY,
		"tandrel_document_metadata_module", BPrivate::kMetadataModuleVersion);
	const BPrivate::MetadataModule* module
		= static_cast<const BPrivate::MetadataModule*>(library.Table());
	int fd = open(PathOf(kPaper).c_str(), O_RDONLY | O_CLOEXEC);
	struct stat st;
	char head[4096];
	ssize_t headLength = -1;
	if (fd >= 0 && fstat(fd, &st) == 0)
		headLength = pread(fd, head, sizeof(head), 0);
	if (module == NULL || module->readNames == NULL || headLength <= 0) {
		state.SkipWithError("no reader, or no paper to read");
		if (fd >= 0)
			close(fd);
		return;
	}
	const char* wanted[] = {name, NULL};
	for (auto _ : state) {
		std::string value;
		module->readNames(fd, st.st_size, head, headLength, wanted,
			&KeepValue, &value);
		if (value != expected) {
			state.SkipWithError("the reader read another value");
			break;
		}
		benchmark::DoNotOptimize(value.data());
	}
	close(fd);
}

void
BM_DocumentTitleReader(benchmark::State& state)
{
	ReadThroughTable(state, "Document:Title", kTitle);
}

void
BM_DocumentDoiReader(benchmark::State& state)
{
	ReadThroughTable(state, "Document:DOI", kDoi);
}

void
BM_DocumentTitle(benchmark::State& state)
{
	ReadDerived(state, "Document:Title", kTitle);
}

void
BM_DocumentListing(benchmark::State& state)
{
	const std::string& path = PathOf(state.range(0));
	for (auto _ : state) {
		BNode node(path.c_str());
		char name[B_ATTR_NAME_LENGTH + 1];
		int listed = 0;
		while (node.GetNextAttrName(name) == B_OK)
			listed++;
		BString doi;
		if (listed != 4 || node.ReadAttrString("Document:DOI", &doi) != B_OK
			|| doi != kDoi) {
			state.SkipWithError("the listing lacks the document's attributes");
			break;
		}
		benchmark::DoNotOptimize(doi.String());
	}
}

// poppler opening the paper or the note by its path, each time, and take
// reading from it what the floor reads: whether that was what the document
// holds.
template<typename Take>
void
ReadWithPoppler(benchmark::State& state, Take take)
{
	const std::string& path = PathOf(state.range(0));
	KeepTables();
	for (auto _ : state) {
		std::unique_ptr<poppler::document> document(
			poppler::document::load_from_file(path));
		if (document == NULL) {
			state.SkipWithError("poppler read no document");
			break;
		}
		if (!take(*document)) {
			state.SkipWithError("poppler read other values");
			break;
		}
	}
}

void
BM_DocumentTitleFloor(benchmark::State& state)
{
	ReadWithPoppler(state, [](const poppler::document& document) {
		std::string title = Utf8Of(document.info_key("Title"));
		std::string author = Utf8Of(document.info_key("Author"));
		std::string subject = Utf8Of(document.info_key("Subject"));
		std::string doi = DoiOf(document.metadata());
		benchmark::DoNotOptimize(author.data());
		benchmark::DoNotOptimize(subject.data());
		return title == kTitle && doi == kDoi;
	});
}

void
BM_DocumentTitleAloneFloor(benchmark::State& state)
{
	ReadWithPoppler(state, [](const poppler::document& document) {
		std::string title = Utf8Of(document.info_key("Title"));
		benchmark::DoNotOptimize(title.data());
		return title == kTitle;
	});
}

void
BM_DocumentDoi(benchmark::State& state)
{
	ReadDerived(state, "Document:DOI", kDoi);
}

void
BM_DocumentDoiFloor(benchmark::State& state)
{
	ReadWithPoppler(state, [](const poppler::document& document) {
		std::string doi = DoiOf(document.metadata());
		benchmark::DoNotOptimize(doi.data());
		return doi == kDoi;
	});
}

} // namespace

BENCHMARK(BM_DocumentTitle)->Unit(benchmark::kMicrosecond)->UseRealTime()
	->Arg(kNote)->Arg(kPaper);
BENCHMARK(BM_DocumentListing)->Unit(benchmark::kMicrosecond)->UseRealTime()
	->Arg(kPaper);
BENCHMARK(BM_DocumentTitleFloor)->Unit(benchmark::kMicrosecond)
	->UseRealTime()->Arg(kNote)->Arg(kPaper);
BENCHMARK(BM_DocumentTitleAloneFloor)->Unit(benchmark::kMicrosecond)
	->UseRealTime()->Arg(kPaper);
BENCHMARK(BM_DocumentDoi)->Unit(benchmark::kMicrosecond)->UseRealTime()
	->Arg(kPaper);
BENCHMARK(BM_DocumentDoiFloor)->Unit(benchmark::kMicrosecond)
	->UseRealTime()->Arg(kPaper);
BENCHMARK(BM_DocumentTitleReader)->Unit(benchmark::kMicrosecond)
	->UseRealTime();
BENCHMARK(BM_DocumentDoiReader)->Unit(benchmark::kMicrosecond)
	->UseRealTime();

int
main(int argc, char** argv)
{
	return bench::RunBenchmarks(argc, argv, {
		{"Document:Title of a 3 MiB paper vs poppler, same entries",
			"BM_DocumentTitle/3145728/real_time",
			"BM_DocumentTitleFloor/3145728/real_time", 1.2, ""},
		{"Document:Title of a 2 KiB note vs poppler, same entries",
			"BM_DocumentTitle/0/real_time",
			"BM_DocumentTitleFloor/0/real_time", 1.2, ""},
		{"Document:DOI of a 3 MiB paper vs poppler's packet + pugixml",
			"BM_DocumentDoi/3145728/real_time",
			"BM_DocumentDoiFloor/3145728/real_time", 1.2, ""},
		{"Listing of the paper's attributes vs poppler, same entries",
			"BM_DocumentListing/3145728/real_time",
			"BM_DocumentTitleFloor/3145728/real_time", 1.2, ""},
		{"(Document:Title of the paper vs poppler's title alone)",
			"BM_DocumentTitle/3145728/real_time",
			"BM_DocumentTitleAloneFloor/3145728/real_time", 1.2, ""},
		{"The reader alone: the paper's title vs poppler's title alone",
			"BM_DocumentTitleReader/real_time",
			"BM_DocumentTitleAloneFloor/3145728/real_time", 1.2, ""},
		{"The reader alone: the paper's DOI vs the packet + pugixml",
			"BM_DocumentDoiReader/real_time",
			"BM_DocumentDoiFloor/3145728/real_time", 1.2, ""},
	});
}
