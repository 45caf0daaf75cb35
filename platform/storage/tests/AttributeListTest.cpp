// The walk over a node's attribute names and where each value comes from.
#include <Entry.h>
#include <Node.h>
#include <String.h>
#include <fs_attr.h>

#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentFixtures.h"
#include "MediaFixtures.h"
#include "TestHome.h"

namespace {

using storage_test::MakeMediaFile;
using storage_test::MakePdf;
using storage_test::PdfContents;
using storage_test::WriteBytes;
using storage_test::MediaFormat;
using storage_test::Tags;
using testing_support::TestHome;
using testing_support::WriteFile;

typedef std::vector<std::string> Names;

// Every name the walk gives, from its start; the walk must end with
// B_ENTRY_NOT_FOUND and stay ended.
Names
NamesOf(BNode& node)
{
	Names names;
	EXPECT_EQ(node.RewindAttrs(), B_OK);
	char buffer[B_ATTR_NAME_LENGTH + 1];
	while (node.GetNextAttrName(buffer) == B_OK) {
		names.push_back(buffer);
		if (names.size() > 100)
			break;
	}
	EXPECT_EQ(node.GetNextAttrName(buffer), B_ENTRY_NOT_FOUND);
	return names;
}

// The kernel's order is no order to rely on: the stored names are compared
// as a set, the derived ones after them in the kit's order.
void
ExpectNames(Names names, Names stored, const Names& derived)
{
	ASSERT_GE(names.size(), derived.size());
	Names tail(names.end() - derived.size(), names.end());
	EXPECT_EQ(tail, derived);
	names.resize(names.size() - derived.size());
	std::sort(names.begin(), names.end());
	std::sort(stored.begin(), stored.end());
	EXPECT_EQ(names, stored);
}

std::string
OriginOf(const BNode& node, const char* name)
{
	attr_origin origin;
	status_t status = node.GetAttrOrigin(name, &origin);
	if (status == B_ENTRY_NOT_FOUND)
		return "(none)";
	if (status != B_OK)
		return "(error)";
	switch (origin) {
		case B_ATTR_STORED:
			return "stored";
		case B_ATTR_FROM_TAGS:
			return "tags";
		case B_ATTR_FROM_PHOTO:
			return "photo";
		case B_ATTR_FROM_DOCUMENT:
			return "document";
		case B_ATTR_FROM_BOOK:
			return "book";
		case B_ATTR_FROM_MEDIA:
			return "media";
		case B_ATTR_FROM_BOOKMARK:
			return "bookmark";
		case B_ATTR_FROM_DOWNLOAD:
			return "download";
	}
	return "(unknown)";
}

void
Store(const std::string& path, const std::string& name, const std::string& value)
{
	std::string kernelName = "user." + name;
	ASSERT_EQ(setxattr(path.c_str(), kernelName.c_str(), value.data(),
		value.size(), 0), 0) << name;
}

class AttributeListTest : public testing::Test {
protected:
	std::string Path(const char* name) const
	{
		return fHome.Scratch() + "/" + name;
	}

	TestHome fHome;
};

TEST_F(AttributeListTest, StoredNamesThenDerivedOnesNotHidden)
{
	Tags tags;
	tags.artist = "Queen";
	tags.title = "Innuendo";
	tags.year = 1991;
	std::string song = Path("song.mp3");
	ASSERT_TRUE(MakeMediaFile(MediaFormat::kMp3Id3v2, song, tags));
	Store(song, "Audio:Artist", std::string("Freddie Mercury", 16));
	Store(song, "rating", "5");
	Store(song, "empty", "");

	BNode node(song.c_str());
	ExpectNames(NamesOf(node), {"Audio:Artist", "rating", "empty"},
		{"Audio:Title", "Audio:Year"});

	struct Case {
		const char* name;
		const char* origin;
	};
	const Case cases[] = {
		{"Audio:Artist", "stored"},
		{"rating", "stored"},
		{"empty", "stored"},
		{"Audio:Title", "tags"},
		{"Audio:Year", "tags"},
		{"Audio:Album", "(none)"},
		{"META:url", "(none)"},
		{"no such name", "(none)"},
	};
	for (const Case& testCase : cases)
		EXPECT_EQ(OriginOf(node, testCase.name), testCase.origin) << testCase.name;

	// A value stored later wins, and the next walk no longer lists the
	// derived name a second time.
	BString stored("The Show Must Go On");
	ASSERT_EQ(node.WriteAttrString("Audio:Title", &stored), B_OK);
	EXPECT_EQ(OriginOf(node, "Audio:Title"), "stored");
	ExpectNames(NamesOf(node), {"Audio:Artist", "rating", "empty",
		"Audio:Title"}, {"Audio:Year"});
}

TEST_F(AttributeListTest, BookmarksAndDownloads)
{
	const char kOrigin[] = "https://www.debian.org/releases/";
	std::string link = Path("news.desktop");
	ASSERT_TRUE(WriteFile(link, "[Desktop Entry]\nType=Link\n"
		"Name=Debian News\nURL=https://www.debian.org/News/\n"));
	BNode linkNode(link.c_str());
	ExpectNames(NamesOf(linkNode), {}, {"META:url", "META:title"});
	EXPECT_EQ(OriginOf(linkNode, "META:url"), "bookmark");
	EXPECT_EQ(OriginOf(linkNode, "META:title"), "bookmark");

	std::string download = Path("notes.txt");
	ASSERT_TRUE(WriteFile(download, "notes"));
	Store(download, "xdg.origin.url", kOrigin);
	BNode downloadNode(download.c_str());
	ExpectNames(NamesOf(downloadNode), {"xdg.origin.url"}, {"META:url"});
	EXPECT_EQ(OriginOf(downloadNode, "META:url"), "download");
	EXPECT_EQ(OriginOf(downloadNode, "xdg.origin.url"), "stored");
	EXPECT_EQ(OriginOf(downloadNode, "META:title"), "(none)");

	// A folder has no contents, but may have an origin.
	std::string folder = Path("folder.desktop");
	ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
	Store(folder, "xdg.origin.url", kOrigin);
	BNode folderNode(folder.c_str());
	ExpectNames(NamesOf(folderNode), {"xdg.origin.url"}, {"META:url"});
	EXPECT_EQ(OriginOf(folderNode, "META:url"), "download");
}

TEST_F(AttributeListTest, AReaderOfMetadataGivesEveryNameItFound)
{
	PdfContents contents;
	contents.info = "/Title (Moving Bodies) /Author (A. Einstein)";
	std::string paper = Path("paper.pdf");
	ASSERT_TRUE(WriteBytes(paper, MakePdf(contents)));
	Store(paper, "Document:Author", "Albert Einstein");

	BNode node(paper.c_str());
	ExpectNames(NamesOf(node), {"Document:Author"}, {"Document:Title"});
	EXPECT_EQ(OriginOf(node, "Document:Title"), "document");
	EXPECT_EQ(OriginOf(node, "Document:Author"), "stored");
	EXPECT_EQ(OriginOf(node, "Document:DOI"), "(none)");
	BString value;
	ASSERT_EQ(node.ReadAttrString("Document:Author", &value), B_OK);
	EXPECT_STREQ(value.String(), "Albert Einstein");

	// The stored value goes, the document's shows: the reader's values
	// are kept from the first reading.
	ASSERT_EQ(node.RemoveAttr("Document:Author"), B_OK);
	ASSERT_EQ(node.ReadAttrString("Document:Author", &value), B_OK);
	EXPECT_STREQ(value.String(), "A. Einstein");
	EXPECT_EQ(OriginOf(node, "Document:Author"), "document");

	// Only a file of the reader's kind is read, whatever its name; a
	// document has no tags and a song no title of a document.
	std::string named = Path("not-a-paper.pdf");
	ASSERT_TRUE(WriteFile(named, "/Title (Moving Bodies)"));
	BNode namedNode(named.c_str());
	ExpectNames(NamesOf(namedNode), {}, {});
	std::string unnamed = Path("paper");
	ASSERT_TRUE(WriteBytes(unnamed, MakePdf(contents)));
	BNode unnamedNode(unnamed.c_str());
	ExpectNames(NamesOf(unnamedNode), {},
		{"Document:Title", "Document:Author"});
	EXPECT_EQ(OriginOf(node, "Audio:Title"), "(none)");
}

TEST_F(AttributeListTest, NamesNoWindowCouldShowArePassedOver)
{
	std::string path = Path("file");
	ASSERT_TRUE(WriteFile(path, "data"));
	Store(path, "bad\xFFname", "x");
	Store(path, "half\xC3", "x");
	Store(path, "caf\xC3\xA9", "x");
	// The longest name the kernel takes fits the caller's buffer.
	std::string longest(XATTR_NAME_MAX - 5, 'n');
	Store(path, longest, "x");

	BNode node(path.c_str());
	ExpectNames(NamesOf(node), {"caf\xC3\xA9", longest}, {});
	// Such a value is still there to read by its name.
	EXPECT_EQ(OriginOf(node, "bad\xFFname"), "stored");
}


// A list the first, short read cannot hold is read whole all the same.
TEST_F(AttributeListTest, AListLongerThanOneShortReadIsWhole)
{
	std::string path = Path("file");
	ASSERT_TRUE(WriteFile(path, "data"));
	Names stored;
	for (int i = 0; i < 40; i++) {
		stored.push_back("a name long enough to fill the list " + std::to_string(i));
		Store(path, stored.back(), "");
	}

	BNode node(path.c_str());
	ExpectNames(NamesOf(node), stored, {});
}
TEST_F(AttributeListTest, TheWalk)
{
	std::string path = Path("file");
	ASSERT_TRUE(WriteFile(path, "data"));
	Store(path, "first", "1");
	char buffer[B_ATTR_NAME_LENGTH + 1];

	// The first call starts the walk without a rewind; a rewind starts it
	// again and sees what changed meanwhile.
	BNode node(path.c_str());
	ASSERT_EQ(node.GetNextAttrName(buffer), B_OK);
	EXPECT_STREQ(buffer, "first");
	EXPECT_EQ(node.GetNextAttrName(buffer), B_ENTRY_NOT_FOUND);
	Store(path, "second", "2");
	EXPECT_EQ(node.GetNextAttrName(buffer), B_ENTRY_NOT_FOUND);
	ExpectNames(NamesOf(node), {"first", "second"}, {});
	ASSERT_EQ(node.RemoveAttr("first"), B_OK);
	ASSERT_EQ(node.RemoveAttr("second"), B_OK);
	ExpectNames(NamesOf(node), {}, {});

	// A new target starts a new walk.
	std::string other = Path("other");
	ASSERT_TRUE(WriteFile(other, "data"));
	Store(other, "other", "o");
	ASSERT_EQ(node.SetTo(other.c_str()), B_OK);
	ASSERT_EQ(node.GetNextAttrName(buffer), B_OK);
	EXPECT_STREQ(buffer, "other");

	EXPECT_EQ(node.GetNextAttrName(NULL), B_BAD_VALUE);
	EXPECT_EQ(node.GetAttrOrigin("other", NULL), B_BAD_VALUE);

	BNode unset;
	EXPECT_EQ(unset.RewindAttrs(), B_NO_INIT);
	EXPECT_EQ(unset.GetNextAttrName(buffer), B_NO_INIT);
	attr_origin origin;
	EXPECT_EQ(unset.GetAttrOrigin("first", &origin), B_NO_INIT);
	BNode missing(Path("missing").c_str());
	EXPECT_NE(missing.GetNextAttrName(buffer), B_OK);
}

TEST_F(AttributeListTest, ALinkItselfAndItsTarget)
{
	std::string target = Path("news.url");
	ASSERT_TRUE(WriteFile(target, "[InternetShortcut]\nURL=https://example.org/\n"));
	Store(target, "note", "n");
	std::string link = Path("link.url");
	ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

	BNode followed(link.c_str());
	ExpectNames(NamesOf(followed), {"note"}, {"META:url"});

	BEntry entry(link.c_str());
	BNode itself(&entry);
	ASSERT_EQ(itself.InitCheck(), B_OK);
	ExpectNames(NamesOf(itself), {}, {});
}

} // namespace
