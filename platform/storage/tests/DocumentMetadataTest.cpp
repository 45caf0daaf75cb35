// The Document:* attributes of PDF documents, read by be_document_metadata
// and served by BNode.
#include <File.h>
#include <Node.h>
#include <String.h>
#include <TypeConstants.h>
#include <fs_attr.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include <KitModule.h>

#include "DocumentFixtures.h"
#include "MetadataModule.h"
#include "TestHome.h"

namespace {

using BPrivate::KitModule;
using BPrivate::MetadataModule;
using storage_test::kExtraObjectNumber;
using storage_test::MakePdf;
using storage_test::PdfContents;
using storage_test::Utf16String;
using storage_test::XmpPacket;
using testing_support::TestHome;
using testing_support::WriteFile;

typedef std::map<std::string, std::string> Attributes;

KitModule sDocumentLibrary(TANDREL_DOCUMENT_METADATA_LIBRARY,
	"tandrel_document_metadata_module", BPrivate::kMetadataModuleVersion);

void
Store(void* context, const char* name, const char* value, size_t length)
{
	Attributes& attributes = *static_cast<Attributes*>(context);
	EXPECT_EQ(attributes.count(name), 0u) << name << " reported twice";
	attributes[name] = std::string(value, length);
}

const char* const kDocumentNames[] = {"Document:Title", "Document:Author",
	"Document:Subject", "Document:DOI"};

// Every Document:* attribute of the file at path as the system reads it:
// size from GetAttrInfo, bytes from ReadAttr of a read-only BFile, from
// the document's contents.
Attributes
AttributesOf(const std::string& path)
{
	Attributes attributes;
	BFile file(path.c_str(), B_READ_ONLY);
	EXPECT_EQ(file.InitCheck(), B_OK) << path;
	for (const char* name : kDocumentNames) {
		attr_info info;
		if (file.GetAttrInfo(name, &info) != B_OK)
			continue;
		EXPECT_EQ(info.type, static_cast<uint32>(B_STRING_TYPE)) << name;
		attr_origin origin;
		EXPECT_EQ(file.GetAttrOrigin(name, &origin), B_OK) << name;
		EXPECT_EQ(origin, B_ATTR_FROM_DOCUMENT) << name;
		std::string value(info.size, '\0');
		EXPECT_EQ(file.ReadAttr(name, B_STRING_TYPE, 0, value.data(),
			value.size()), info.size) << name;
		// Derived values are strings with their terminating zero.
		EXPECT_TRUE(!value.empty() && value.back() == '\0') << name;
		value.pop_back();
		attributes[name] = value;
	}
	return attributes;
}

// The standard security handler of revision 2 (40-bit RC4), as the PDF
// reference gives it.
std::string
Md5(const std::string& bytes)
{
	GChecksum* checksum = g_checksum_new(G_CHECKSUM_MD5);
	g_checksum_update(checksum,
		reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
	guint8 digest[16];
	gsize length = sizeof(digest);
	g_checksum_get_digest(checksum, digest, &length);
	g_checksum_free(checksum);
	return std::string(reinterpret_cast<char*>(digest), length);
}

std::string
Rc4(const std::string& key, const std::string& data)
{
	unsigned char state[256];
	for (int i = 0; i < 256; i++)
		state[i] = i;
	for (int i = 0, j = 0; i < 256; i++) {
		j = (j + state[i] + static_cast<unsigned char>(key[i % key.size()]))
			& 0xFF;
		std::swap(state[i], state[j]);
	}
	std::string output = data;
	for (size_t n = 0, i = 0, j = 0; n < data.size(); n++) {
		i = (i + 1) & 0xFF;
		j = (j + state[i]) & 0xFF;
		std::swap(state[i], state[j]);
		output[n] ^= state[(state[i] + state[j]) & 0xFF];
	}
	return output;
}

std::string
Padded(const std::string& password)
{
	static const char kPadding[] = "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41"
		"\x64\x00\x4E\x56\xFF\xFA\x01\x08\x2E\x2E\x00\xB6\xD0\x68"
		"\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A";
	return (password + std::string(kPadding, 32)).substr(0, 32);
}

std::string
Hex(const std::string& bytes)
{
	std::string hex = "<";
	for (unsigned char byte : bytes) {
		char digits[3];
		snprintf(digits, sizeof(digits), "%02X", byte);
		hex += digits;
	}
	return hex + ">";
}

// A document whose title is encrypted for the user password given (and
// the owner password "owner").
std::string
EncryptedPdf(const std::string& title, const std::string& userPassword)
{
	const std::string kId(16, '\x5A');
	const std::string kPermissions("\xFC\xFF\xFF\xFF", 4);
	std::string owner = Rc4(Md5(Padded("owner")).substr(0, 5),
		Padded(userPassword));
	std::string fileKey = Md5(Padded(userPassword) + owner + kPermissions
		+ kId).substr(0, 5);
	std::string user = Rc4(fileKey, Padded(""));

	// The info dictionary is the last object, after the extra one.
	const int kInfoNumber = kExtraObjectNumber + 1;
	std::string objectKey = Md5(fileKey
		+ std::string{char(kInfoNumber), '\0', '\0', '\0', '\0'})
		.substr(0, 10);
	PdfContents contents;
	contents.info = "/Title " + Hex(Rc4(objectKey, title));
	contents.extraObject = "<< /Filter /Standard /V 1 /R 2 /O " + Hex(owner)
		+ " /U " + Hex(user) + " /P -4 >>";
	contents.trailer = "/Encrypt " + std::to_string(kExtraObjectNumber)
		+ " 0 R /ID [" + Hex(kId) + Hex(kId) + "]";
	return MakePdf(contents);
}

class DocumentMetadataTest : public testing::Test {
protected:
	// The attributes of a file holding contents.
	Attributes Read(const std::string& contents)
	{
		std::string path = fHome.Scratch() + "/document.pdf";
		EXPECT_TRUE(WriteFile(path, contents));
		return AttributesOf(path);
	}

	std::string Value(const std::string& contents, const char* name)
	{
		Attributes attributes = Read(contents);
		auto found = attributes.find(name);
		return found == attributes.end() ? "(none)" : found->second;
	}

	std::string Title(const std::string& contents)
	{
		return Value(contents, "Document:Title");
	}

	std::string InfoTitle(const std::string& infoTitle)
	{
		PdfContents contents;
		contents.info = "/Title " + infoTitle;
		return Title(MakePdf(contents));
	}

	TestHome fHome;
};

TEST_F(DocumentMetadataTest, InfoDictionary)
{
	PdfContents contents;
	contents.info = "/Title (On the Electrodynamics of Moving Bodies)"
		" /Author (A. Einstein) /Subject (Physics) /Keywords ()"
		" /Creator (TeX)";
	Attributes expected = {
		{"Document:Title", "On the Electrodynamics of Moving Bodies"},
		{"Document:Author", "A. Einstein"},
		{"Document:Subject", "Physics"},
	};
	EXPECT_EQ(Read(MakePdf(contents)), expected);

	// Empty and blank entries are none.
	contents.info = "/Title () /Author (   ) /Subject <FEFF>";
	EXPECT_EQ(Read(MakePdf(contents)), Attributes());
}

TEST_F(DocumentMetadataTest, TitleEncodings)
{
	struct Case {
		std::string written;
		const char* expected;
	} cases[] = {
		{"(Plain \\(escaped\\) title)", "Plain (escaped) title"},
		{"(  padded\\r\\n)", "padded"},
		// UTF-16BE with a byte order mark, beyond the first plane too.
		{Utf16String(u"Caf\u00E9 \u03A9\u03BC\u03AD\u03B3\u03B1 \U0001F600"),
			"Caf\xC3\xA9 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 "
			"\xF0\x9F\x98\x80"},
		// PDFDocEncoding: ISO 8859-1 but for quotes, dashes and the like.
		{"(Caf\\351 \\204 \\215quoted\\216\\222)",
			"Caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D"
			"\xE2\x84\xA2"},
		// UTF-8 with its byte order mark, as PDF 2.0 allows.
		{"(\\357\\273\\277Stra\\303\\237e)", "Stra\xC3\x9F" "e"},
		// A lone surrogate becomes U+FFFD; a zero unit ends the text.
		{"<FEFF0041D8000042>", "A\xEF\xBF\xBD" "B"},
		{"<FEFF0041004200000043>", "AB"},
		{"<FEFF00000041>", "(none)"},
	};
	for (const Case& test : cases)
		EXPECT_EQ(InfoTitle(test.written), test.expected) << test.written;
}

TEST_F(DocumentMetadataTest, LongValueIsCutAfterWholeCharacter)
{
	// 40,000 "é" in UTF-16: 80,000 bytes of UTF-8, cut to what an
	// extended attribute holds with its zero (64 KiB), between characters.
	std::u16string text(40000, u'\u00E9');
	std::string title = InfoTitle(Utf16String(text));
	ASSERT_EQ(title.size(), 64u * 1024 - 2);
	for (size_t i = 0; i < title.size(); i += 2)
		ASSERT_EQ(title.compare(i, 2, "\xC3\xA9"), 0) << "at " << i;
}

TEST_F(DocumentMetadataTest, XmpWhereTheDictionaryHasNone)
{
	PdfContents contents;
	contents.xmp = XmpPacket(
		"xmlns:dc=\"http://purl.org/dc/elements/1.1/\"",
		"<dc:title><rdf:Alt>"
		"<rdf:li xml:lang=\"de\">Zur Elektrodynamik</rdf:li>"
		"<rdf:li xml:lang=\"x-default\">On the Electrodynamics</rdf:li>"
		"</rdf:Alt></dc:title>"
		"<dc:creator><rdf:Seq><rdf:li>A. Einstein</rdf:li>"
		"<rdf:li>M. Grossmann</rdf:li></rdf:Seq></dc:creator>"
		"<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">"
		"Relativity &amp; light</rdf:li></rdf:Alt></dc:description>");
	Attributes expected = {
		{"Document:Title", "On the Electrodynamics"},
		{"Document:Author", "A. Einstein, M. Grossmann"},
		{"Document:Subject", "Relativity & light"},
	};
	EXPECT_EQ(Read(MakePdf(contents)), expected);

	// The dictionary's own entries win; a blank one does not.
	contents.info = "/Title (From the dictionary) /Author ( )";
	expected["Document:Title"] = "From the dictionary";
	EXPECT_EQ(Read(MakePdf(contents)), expected);
}

TEST_F(DocumentMetadataTest, Doi)
{
	const std::string kPrism
		= "xmlns:prism=\"http://prismstandard.org/namespaces/basic/2.0/\"";
	const std::string kDc = "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
	struct Case {
		const char* what;
		std::string xmp;
		std::string info;
		const char* expected;
	} cases[] = {
		{"prism:doi", XmpPacket(kPrism, "<prism:doi>10.1038/nphys1170"
			"</prism:doi>"), "", "10.1038/nphys1170"},
		{"prism:doi as an attribute, another prefix, PRISM 3.0",
			XmpPacket("xmlns:p=\"http://prismstandard.org/namespaces/basic/"
				"3.0/\" p:doi=\" 10.1000/182 \"", ""), "", "10.1000/182"},
		{"dc:identifier with doi:", XmpPacket(kDc,
			"<dc:identifier>doi:10.1103/PhysRevLett.116.061102"
			"</dc:identifier>"), "", "10.1103/PhysRevLett.116.061102"},
		{"dc:identifier as an address", XmpPacket(kDc,
			"<dc:identifier>https://doi.org/10.1000.10/abc</dc:identifier>"),
			"", "10.1000.10/abc"},
		{"prism:doi before dc:identifier and the dictionary",
			XmpPacket(kDc + " " + kPrism,
				"<dc:identifier>doi:10.1000/1</dc:identifier>"
				"<prism:doi>10.1000/2</prism:doi>"),
			"/doi (10.1000/3)", "10.1000/2"},
		{"an identifier that is no DOI, then the dictionary",
			XmpPacket(kDc, "<dc:identifier>urn:isbn:9780262033848"
				"</dc:identifier>"),
			"/DOI (doi:10.1016/j.cell.2020.01.001)", "10.1016/j.cell.2020.01.001"},
		{"an element of another namespace named prism:doi",
			XmpPacket("xmlns:prism=\"http://example.com/\"",
				"<prism:doi>10.1000/182</prism:doi>"), "", "(none)"},
		{"XMP that is not well-formed, then the dictionary",
			XmpPacket(kPrism, "<prism:doi>10.1000/182</prism:dio>"),
			"/doi (10.1000/183)", "10.1000/183"},
		{"marked in the subject, at the end of a sentence", "",
			"/Subject (Nature 5 \\(2020\\) 1-9. DOI: 10.1038/s41586-020-2012-7.)",
			"10.1038/s41586-020-2012-7"},
		{"marked in the keywords, in brackets of its own", "",
			"/Keywords (relativity; \\(https://dx.doi.org/10.1016/"
			"S0140-6736\\(20\\)30183-5\\))", "10.1016/S0140-6736(20)30183-5"},
		{"a bare DOI as the whole subject", "",
			"/Subject (10.5555/12345678)", "10.5555/12345678"},
		{"a number like one that nothing marks", "",
			"/Subject (See 10.5555/12345678 for more)", "(none)"},
		{"too short a registrant", "", "/doi (10.123/456)", "(none)"},
		{"white space inside", "", "/doi (10.1000/18 2)", "(none)"},
	};
	for (const Case& test : cases) {
		PdfContents contents;
		contents.xmp = test.xmp;
		contents.info = test.info;
		EXPECT_EQ(Value(MakePdf(contents), "Document:DOI"), test.expected)
			<< test.what;
	}
}

// The documents whose values come from different places: the dictionary,
// the packet where the dictionary has a blank entry or none, a DOI from
// each place it may be found.
std::vector<std::string>
DocumentsOfEveryKind()
{
	const std::string kNamespaces
		= "xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
		" xmlns:prism=\"http://prismstandard.org/namespaces/basic/2.0/\"";
	const std::string kPacketTitle = "<dc:title><rdf:Alt><rdf:li"
		" xml:lang=\"x-default\">From the packet</rdf:li></rdf:Alt>"
		"</dc:title><dc:creator><rdf:Seq><rdf:li>M. Curie</rdf:li>"
		"</rdf:Seq></dc:creator>";
	struct Kind {
		std::string info;
		std::string xmp;
	} kinds[] = {
		{"/Title (Relativity) /Author (A. Einstein) /Subject (Physics)",
			XmpPacket(kNamespaces, kPacketTitle
				+ "<prism:doi>10.1000/182</prism:doi>")},
		{"", XmpPacket(kNamespaces, kPacketTitle)},
		{"/Title ( ) /Subject (See doi:10.1038/nphys1170.)",
			XmpPacket(kNamespaces, kPacketTitle)},
		{"/Author (A. Einstein) /Keywords (doi:10.1016/j.cell.2020.01.001)",
			""},
		{"/Title (Only a title) /DOI (https://doi.org/10.5555/12345678)",
			XmpPacket(kNamespaces, "<dc:identifier>urn:isbn:9780262033848"
				"</dc:identifier>")},
	};
	std::vector<std::string> documents;
	for (const Kind& kind : kinds) {
		PdfContents contents;
		contents.info = kind.info;
		contents.xmp = kind.xmp;
		documents.push_back(MakePdf(contents));
	}
	return documents;
}

// The names a node lists, in order.
std::vector<std::string>
ListedNames(BNode& node)
{
	std::vector<std::string> names;
	char name[B_ATTR_NAME_LENGTH + 1];
	while (node.GetNextAttrName(name) == B_OK)
		names.push_back(name);
	return names;
}

TEST_F(DocumentMetadataTest, EachNameAskedForAloneHasTheValueOfAFullRead)
{
	auto module = static_cast<const MetadataModule*>(sDocumentLibrary.Table());
	ASSERT_NE(module, nullptr);
	ASSERT_NE(module->readNames, nullptr);
	std::string path = fHome.Scratch() + "/kinds.pdf";
	int number = 0;
	for (const std::string& document : DocumentsOfEveryKind()) {
		SCOPED_TRACE("document " + std::to_string(number++));
		ASSERT_TRUE(WriteFile(path, document));
		int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		ASSERT_GE(fd, 0);
		Attributes everything;
		module->read(fd, document.size(), document.data(), 5, &Store,
			&everything);
		EXPECT_FALSE(everything.empty());
		for (const char* name : kDocumentNames) {
			// The table asked for one name hands that one alone.
			const char* const wanted[] = {name, NULL};
			Attributes alone;
			module->readNames(fd, document.size(), document.data(), 5, wanted,
				&Store, &alone);
			Attributes expected;
			if (everything.count(name) != 0)
				expected[name] = everything[name];
			EXPECT_EQ(alone, expected) << name;

			// So does a fresh node asked for it first.
			BNode node(path.c_str());
			BString value;
			if (expected.empty())
				EXPECT_NE(node.ReadAttrString(name, &value), B_OK) << name;
			else {
				EXPECT_EQ(node.ReadAttrString(name, &value), B_OK) << name;
				EXPECT_EQ(value.String(), expected[name]) << name;
			}
		}
		close(fd);
	}
}

TEST_F(DocumentMetadataTest, NamesAskedForLaterAreReadAndListed)
{
	PdfContents contents;
	contents.info = "/Title (Relativity) /Subject (Physics)";
	contents.xmp = XmpPacket(
		"xmlns:prism=\"http://prismstandard.org/namespaces/basic/2.0/\"",
		"<prism:doi>10.1000/182</prism:doi>");
	std::string path = fHome.Scratch() + "/later.pdf";
	ASSERT_TRUE(WriteFile(path, MakePdf(contents)));
	const std::vector<std::string> kListed = {"Document:Title",
		"Document:Subject", "Document:DOI"};

	// The title read alone does not answer for the DOI, nor for a name the
	// document lacks; the listing then names all the document has.
	BNode node(path.c_str());
	BString value;
	ASSERT_EQ(node.ReadAttrString("Document:Title", &value), B_OK);
	EXPECT_STREQ(value.String(), "Relativity");
	ASSERT_EQ(node.ReadAttrString("Document:DOI", &value), B_OK);
	EXPECT_STREQ(value.String(), "10.1000/182");
	EXPECT_NE(node.ReadAttrString("Document:Author", &value), B_OK);
	ASSERT_EQ(node.ReadAttrString("Document:Subject", &value), B_OK);
	EXPECT_STREQ(value.String(), "Physics");
	EXPECT_EQ(ListedNames(node), kListed);

	// A listing after one name, and one before any.
	for (const char* first : {"Document:DOI", "Document:Author", ""}) {
		BNode fresh(path.c_str());
		if (first[0] != '\0')
			fresh.ReadAttrString(first, &value);
		EXPECT_EQ(ListedNames(fresh), kListed) << first;
		ASSERT_EQ(fresh.ReadAttrString("Document:Subject", &value), B_OK);
		EXPECT_STREQ(value.String(), "Physics");
	}
}

// Replaces what the file at path holds, keeping the file itself.
void
Overwrite(const std::string& path, const std::string& contents)
{
	int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(write(fd, contents.data(), contents.size()),
		ssize_t(contents.size()));
	close(fd);
}

TEST_F(DocumentMetadataTest, NamesAskedForOneAfterAnotherAreThenReadTogether)
{
	PdfContents contents;
	contents.info = "/Title (Relativity)";
	contents.xmp = XmpPacket(
		"xmlns:prism=\"http://prismstandard.org/namespaces/basic/2.0/\"",
		"<prism:doi>10.1000/1</prism:doi>");
	std::string path = fHome.Scratch() + "/together.pdf";
	ASSERT_TRUE(WriteFile(path, MakePdf(contents)));
	BString value;
	{
		BNode node(path.c_str());
		ASSERT_EQ(node.ReadAttrString("Document:Title", &value), B_OK);
		ASSERT_EQ(node.ReadAttrString("Document:DOI", &value), B_OK);
	}

	// The next node reads the DOI with the title: what it reads of the
	// file afterwards does not change it.
	BNode node(path.c_str());
	ASSERT_EQ(node.ReadAttrString("Document:Title", &value), B_OK);
	contents.xmp = XmpPacket(
		"xmlns:prism=\"http://prismstandard.org/namespaces/basic/2.0/\"",
		"<prism:doi>10.1000/2</prism:doi>");
	Overwrite(path, MakePdf(contents));
	ASSERT_EQ(node.ReadAttrString("Document:DOI", &value), B_OK);
	EXPECT_STREQ(value.String(), "10.1000/1");
}

TEST_F(DocumentMetadataTest, DamagedFiles)
{
	PdfContents contents;
	contents.info = "/Title (Still readable)";
	std::string pdf = MakePdf(contents);

	// Every offset of the cross-reference table off by some bytes: the
	// library rebuilds the table from the objects.
	std::string shifted = pdf;
	shifted.insert(shifted.find("1 0 obj"), "%% junk\n");
	EXPECT_EQ(Value(shifted, "Document:Title"), "Still readable");

	// Cut before the trailer: no object says where the info is.
	std::string truncated = pdf.substr(0, pdf.find("xref"));
	EXPECT_EQ(Read(truncated), Attributes());
	// Cut inside the info dictionary.
	EXPECT_EQ(Read(pdf.substr(0, pdf.find("Still") + 3)), Attributes());

	// A large document is read only when its trailer leads to its table:
	// rebuilding one reads the whole file.
	contents.contentSize = 17 << 20;
	std::string large = MakePdf(contents);
	EXPECT_EQ(Value(large, "Document:Title"), "Still readable");
	std::string largeShifted = large;
	largeShifted.insert(largeShifted.find("1 0 obj"), "%% junk\n");
	EXPECT_EQ(Read(largeShifted), Attributes());
	// A download cut short, then completed by a new trailer at the end.
	std::string cut = large.substr(0, large.find("xref"));
	EXPECT_EQ(Read(cut), Attributes());
	EXPECT_EQ(Read(cut + "trailer\n<< /Root 1 0 R >>\nstartxref\n"
		+ std::to_string(cut.size() - 100) + "\n%%EOF\n"), Attributes());

	for (const std::string& junk : {std::string(), std::string("%PDF-"),
			std::string("%PDF-1.7\n"), std::string("Hello, world\n"),
			std::string(5000, '\0')})
		EXPECT_EQ(Read(junk), Attributes()) << junk;
}

TEST_F(DocumentMetadataTest, Encrypted)
{
	// Without a user password, anyone can open it.
	EXPECT_EQ(Value(EncryptedPdf("Open to all", ""), "Document:Title"),
		"Open to all");
	EXPECT_EQ(Read(EncryptedPdf("Secret", "secret")), Attributes());

	// A security handler nobody knows: the document cannot be opened.
	PdfContents contents;
	contents.info = "/Title (Secret)";
	contents.extraObject = "<< /Filter /Unknown /V 9 /R 9 /Length 128 >>";
	contents.trailer = "/Encrypt 6 0 R /ID [<00112233445566778899AABBCCDDEEFF>"
		"<00112233445566778899AABBCCDDEEFF>]";
	EXPECT_EQ(Read(MakePdf(contents)), Attributes());
}

TEST_F(DocumentMetadataTest, HeaderWithinTheFirstKilobyte)
{
	PdfContents contents;
	contents.info = "/Title (A paper)";
	std::string pdf = MakePdf(contents);
	// Readers accept junk in front of the header (a mail's), up to 1 KiB.
	EXPECT_EQ(Title(std::string(1019, 'x') + pdf), "A paper");
	EXPECT_EQ(Title(std::string(1020, 'x') + pdf), "(none)");
}

TEST_F(DocumentMetadataTest, ReadsTheOpenFileNotThePath)
{
	PdfContents contents;
	contents.info = "/Title (The open one)";
	std::string path = fHome.Scratch() + "/moved.pdf";
	ASSERT_TRUE(WriteFile(path, MakePdf(contents)));
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	ASSERT_GE(fd, 0);
	contents.info = "/Title (Another file at the path)";
	ASSERT_TRUE(WriteFile(path + ".new", MakePdf(contents)));
	ASSERT_EQ(rename((path + ".new").c_str(), path.c_str()), 0);
	struct stat st;
	ASSERT_EQ(fstat(fd, &st), 0);
	ASSERT_EQ(lseek(fd, 7, SEEK_SET), 7);

	auto module = static_cast<const MetadataModule*>(sDocumentLibrary.Table());
	ASSERT_NE(module, nullptr);
	Attributes attributes;
	module->read(fd, st.st_size, "%PDF-", 5, &Store, &attributes);
	EXPECT_EQ(attributes["Document:Title"], "The open one");
	// The descriptor's offset is its owner's.
	EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 7);
	close(fd);
}

} // namespace
