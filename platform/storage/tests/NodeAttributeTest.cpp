// Attributes of real files as extended attributes, and the errors of nodes
// and files that cannot be opened.
#include <Entry.h>
#include <File.h>
#include <Node.h>
#include <String.h>
#include <TypeConstants.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "OrdinaryUser.h"
#include "TestHome.h"

namespace {

using testing_support::ReadFile;
using testing_support::TestHome;
using testing_support::WriteFile;

class NodeAttributeTest : public testing::Test {
protected:
	void SetUp() override
	{
		fFile = fHome.Scratch() + "/file";
		ASSERT_TRUE(WriteFile(fFile, "data"));
		ASSERT_EQ(fNode.SetTo(fFile.c_str()), B_OK);
	}

	std::string ReadWhole(const BNode& node, const char* name)
	{
		attr_info info;
		if (node.GetAttrInfo(name, &info) != B_OK)
			return "(none)";
		std::string value(info.size, '\0');
		ssize_t read = node.ReadAttr(name, B_RAW_TYPE, 0, value.data(),
			value.size());
		EXPECT_EQ(read, info.size);
		return value;
	}

	TestHome fHome;
	std::string fFile;
	BNode fNode;
};

TEST_F(NodeAttributeTest, ValuesRoundTripAsStored)
{
	std::string everyByte;
	for (int i = 0; i < 256; i++)
		everyByte += static_cast<char>(i);
	struct Case {
		const char* name;
		std::string value;
		type_code type;
	};
	const Case cases[] = {
		{"Audio:Artist", std::string("Queen\0", 6), B_STRING_TYPE},
		{"empty string", std::string("\0", 1), B_STRING_TYPE},
		{"no bytes", "", B_RAW_TYPE},
		{"no terminator", "abc", B_RAW_TYPE},
		{"zeros", std::string("\0\0\0", 3), B_RAW_TYPE},
		{"inner zero", std::string("a\0b\0", 4), B_RAW_TYPE},
		{"every byte", everyByte, B_RAW_TYPE},
		{"utf-8 \xC3\xA4", std::string("\xE2\x82\xAC\0", 4), B_STRING_TYPE},
	};
	for (const Case& testCase : cases) {
		SCOPED_TRACE(testCase.name);
		ASSERT_EQ(fNode.WriteAttr(testCase.name, B_RAW_TYPE, 0,
			testCase.value.data(), testCase.value.size()),
			static_cast<ssize_t>(testCase.value.size()));
		// Another node on the file sees the same bytes.
		BNode other(fFile.c_str());
		attr_info info;
		ASSERT_EQ(other.GetAttrInfo(testCase.name, &info), B_OK);
		EXPECT_EQ(info.size, static_cast<off_t>(testCase.value.size()));
		EXPECT_EQ(info.type, testCase.type);
		EXPECT_EQ(ReadWhole(other, testCase.name), testCase.value);
	}
}

TEST_F(NodeAttributeTest, ReadsAndWritesWithOffsets)
{
	ASSERT_EQ(fNode.WriteAttr("value", B_STRING_TYPE, 0, "0123456789", 10), 10);

	char buffer[16];
	memset(buffer, '#', sizeof(buffer));
	// A short buffer gets the first bytes, and nothing beyond it is touched.
	EXPECT_EQ(fNode.ReadAttr("value", B_STRING_TYPE, 0, buffer, 4), 4);
	EXPECT_EQ(std::string(buffer, 6), "0123##");
	EXPECT_EQ(fNode.ReadAttr("value", B_STRING_TYPE, 7, buffer, 16), 3);
	EXPECT_EQ(std::string(buffer, 3), "789");
	EXPECT_EQ(fNode.ReadAttr("value", B_STRING_TYPE, 10, buffer, 16), 0);
	EXPECT_EQ(fNode.ReadAttr("value", B_STRING_TYPE, -1, buffer, 16),
		B_BAD_VALUE);

	// A later offset keeps what lies before it and fills a gap with zeros.
	EXPECT_EQ(fNode.WriteAttr("value", B_RAW_TYPE, 12, "AB", 2), 2);
	EXPECT_EQ(ReadWhole(fNode, "value"), std::string("0123456789\0\0AB", 14));
	// Offset 0 replaces the whole value.
	EXPECT_EQ(fNode.WriteAttr("value", B_RAW_TYPE, 0, "xy", 2), 2);
	EXPECT_EQ(ReadWhole(fNode, "value"), "xy");
}

TEST_F(NodeAttributeTest, StringsCountTheirTerminator)
{
	BString written("Bohemian Rhapsody");
	ASSERT_EQ(fNode.WriteAttrString("Audio:Title", &written), B_OK);
	attr_info info;
	ASSERT_EQ(fNode.GetAttrInfo("Audio:Title", &info), B_OK);
	EXPECT_EQ(info.size, written.Length() + 1);
	EXPECT_EQ(info.type, static_cast<uint32>(B_STRING_TYPE));

	BString read;
	ASSERT_EQ(BNode(fFile.c_str()).ReadAttrString("Audio:Title", &read), B_OK);
	EXPECT_STREQ(read.String(), written.String());

	// Raw bytes read as a string end at their first zero byte.
	ASSERT_EQ(fNode.WriteAttr("raw", B_RAW_TYPE, 0, "ab\0cd", 5), 5);
	ASSERT_EQ(fNode.ReadAttrString("raw", &read), B_OK);
	EXPECT_STREQ(read.String(), "ab");
}

TEST_F(NodeAttributeTest, MissingAndBadNames)
{
	attr_info info;
	char buffer[8];
	BString text;
	EXPECT_EQ(fNode.GetAttrInfo("missing", &info), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(fNode.ReadAttr("missing", B_STRING_TYPE, 0, buffer, 8),
		B_ENTRY_NOT_FOUND);
	EXPECT_EQ(fNode.ReadAttrString("missing", &text), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(fNode.RemoveAttr("missing"), B_ENTRY_NOT_FOUND);

	const std::string tooLong(XATTR_NAME_MAX, 'n');
	EXPECT_EQ(fNode.GetAttrInfo(NULL, &info), B_BAD_VALUE);
	EXPECT_EQ(fNode.GetAttrInfo("", &info), B_BAD_VALUE);
	EXPECT_EQ(fNode.GetAttrInfo(tooLong.c_str(), &info), B_NAME_TOO_LONG);
	EXPECT_EQ(fNode.WriteAttr(tooLong.c_str(), B_RAW_TYPE, 0, "x", 1),
		B_NAME_TOO_LONG);
	EXPECT_EQ(fNode.WriteAttr("x", B_RAW_TYPE, 0, NULL, 1), B_BAD_VALUE);

	ASSERT_EQ(fNode.WriteAttr("gone", B_RAW_TYPE, 0, "x", 1), 1);
	EXPECT_EQ(fNode.RemoveAttr("gone"), B_OK);
	EXPECT_EQ(fNode.GetAttrInfo("gone", &info), B_ENTRY_NOT_FOUND);
}

// The largest value of the attribute name that the test folder's file system
// takes, found by trying. Some file systems count the name against the same
// space as the value.
size_t
LargestValue(BNode& node, const char* name)
{
	size_t works = 0;
	size_t fails = XATTR_SIZE_MAX + 1;
	std::string value(fails, 'v');
	while (fails - works > 1) {
		size_t middle = works + (fails - works) / 2;
		if (node.WriteAttr(name, B_RAW_TYPE, 0, value.data(), middle) >= 0)
			works = middle;
		else
			fails = middle;
	}
	node.RemoveAttr(name);
	return works;
}

TEST_F(NodeAttributeTest, TheLargestValueFitsAndOneMoreByteFailsCleanly)
{
	size_t largest = LargestValue(fNode, "big");
	ASSERT_GT(largest, 1000u);
	RecordProperty("largest_attribute", std::to_string(largest));

	std::string value(largest, '\0');
	for (size_t i = 0; i < value.size(); i++)
		value[i] = static_cast<char>(i * 7);
	ASSERT_EQ(fNode.WriteAttr("big", B_RAW_TYPE, 0, value.data(), value.size()),
		static_cast<ssize_t>(largest));
	EXPECT_EQ(ReadWhole(BNode(fFile.c_str()), "big"), value);

	std::string larger(largest + 1, 'L');
	EXPECT_LT(fNode.WriteAttr("big", B_RAW_TYPE, 0, larger.data(),
		larger.size()), 0);
	// So does growing the value through an offset.
	EXPECT_LT(fNode.WriteAttr("big", B_RAW_TYPE, largest, "L", 1), 0);
	EXPECT_EQ(ReadWhole(fNode, "big"), value);
}

TEST_F(NodeAttributeTest, LinksGiveTheirTargetsAttributesOnlyWhenFollowed)
{
	std::string link = fHome.Scratch() + "/link";
	ASSERT_EQ(symlink(fFile.c_str(), link.c_str()), 0);
	BString artist("Queen");
	ASSERT_EQ(fNode.WriteAttrString("Audio:Artist", &artist), B_OK);

	entry_ref ref;
	ASSERT_EQ(get_ref_for_path(link.c_str(), &ref), B_OK);
	BEntry linkEntry(link.c_str());
	BNode byPath(link.c_str());
	BNode byRef(&ref);
	BNode byEntry(&linkEntry);
	BString value;
	EXPECT_EQ(byPath.ReadAttrString("Audio:Artist", &value), B_OK);
	EXPECT_STREQ(value.String(), "Queen");
	EXPECT_EQ(byRef.ReadAttrString("Audio:Artist", &value), B_OK);
	EXPECT_STREQ(value.String(), "Queen");
	ASSERT_EQ(byEntry.InitCheck(), B_OK);
	EXPECT_EQ(byEntry.ReadAttrString("Audio:Artist", &value), B_ENTRY_NOT_FOUND);
	struct stat st;
	ASSERT_EQ(byEntry.GetStat(&st), B_OK);
	EXPECT_TRUE(S_ISLNK(st.st_mode));

	// A folder on the way that is a link leads to the same nodes.
	std::string folderLink = fHome.Scratch() + "/folder-link";
	ASSERT_EQ(symlink(fHome.Scratch().c_str(), folderLink.c_str()), 0);
	BNode fileThroughLink((folderLink + "/file").c_str());
	EXPECT_EQ(fileThroughLink.ReadAttrString("Audio:Artist", &value), B_OK);
	EXPECT_STREQ(value.String(), "Queen");
	BNode linkThroughLink((folderLink + "/link").c_str());
	EXPECT_EQ(linkThroughLink.ReadAttrString("Audio:Artist", &value), B_OK);
	EXPECT_STREQ(value.String(), "Queen");
	BEntry linkEntryThroughLink((folderLink + "/link").c_str());
	BNode linkItself(&linkEntryThroughLink);
	EXPECT_EQ(linkItself.ReadAttrString("Audio:Artist", &value),
		B_ENTRY_NOT_FOUND);
	ASSERT_EQ(linkItself.GetStat(&st), B_OK);
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	BString stored("Brian May");
	ASSERT_EQ(fileThroughLink.WriteAttrString("Audio:Artist", &stored), B_OK);
	EXPECT_EQ(fNode.ReadAttrString("Audio:Artist", &value), B_OK);
	EXPECT_STREQ(value.String(), "Brian May");
}

TEST_F(NodeAttributeTest, NodesThatCannotBeOpened)
{
	std::string scratch = fHome.Scratch();
	ASSERT_EQ(symlink("nowhere", (scratch + "/dangling").c_str()), 0);
	ASSERT_EQ(mkdir((scratch + "/folder").c_str(), 0755), 0);
	struct Case {
		std::string path;
		uint32 mode;
		status_t nodeStatus;
		status_t fileStatus;
	};
	const Case cases[] = {
		{scratch + "/missing", B_READ_ONLY, B_ENTRY_NOT_FOUND, B_ENTRY_NOT_FOUND},
		{scratch + "/dangling", B_READ_ONLY, B_ENTRY_NOT_FOUND, B_ENTRY_NOT_FOUND},
		{scratch + "/no-folder/file", B_READ_WRITE | B_CREATE_FILE,
			B_ENTRY_NOT_FOUND, B_ENTRY_NOT_FOUND},
		{scratch + "/folder", B_READ_ONLY, B_OK, B_IS_A_DIRECTORY},
		{fFile + "/child", B_READ_ONLY, B_NOT_A_DIRECTORY, B_NOT_A_DIRECTORY},
		{"", B_READ_ONLY, B_BAD_VALUE, B_BAD_VALUE},
	};
	for (const Case& testCase : cases) {
		SCOPED_TRACE(testCase.path);
		BNode node(testCase.path.c_str());
		BFile file(testCase.path.c_str(), testCase.mode);
		EXPECT_EQ(node.InitCheck(), testCase.nodeStatus);
		EXPECT_EQ(file.InitCheck(), testCase.fileStatus);
		if (file.InitCheck() == B_OK)
			continue;
		// Whatever is asked of a node that failed, it answers with an error.
		attr_info info;
		char buffer[4];
		BString text;
		EXPECT_EQ(file.GetAttrInfo("Audio:Artist", &info), B_NO_INIT);
		EXPECT_EQ(file.ReadAttr("Audio:Artist", 0, 0, buffer, 4), B_NO_INIT);
		EXPECT_EQ(file.ReadAttrString("Audio:Artist", &text), B_NO_INIT);
		EXPECT_EQ(file.WriteAttr("x", 0, 0, "x", 1), B_NO_INIT);
		EXPECT_EQ(file.Read(buffer, 4), B_NO_INIT);
		EXPECT_EQ(file.Write(buffer, 4), B_NO_INIT);
	}
	EXPECT_EQ(BNode(static_cast<const char*>(NULL)).InitCheck(), B_BAD_VALUE);
	EXPECT_EQ(BFile(static_cast<const entry_ref*>(NULL), B_READ_ONLY).InitCheck(),
		B_BAD_VALUE);
}

TEST_F(NodeAttributeTest, AFileTheUserMayNotReadIsRefused)
{
	std::string locked = fHome.Scratch() + "/locked";
	ASSERT_TRUE(WriteFile(locked, "secret"));
	ASSERT_EQ(chmod(locked.c_str(), 0), 0);
	testing_support::OpenToOrdinaryUser(fHome);

	EXPECT_TRUE(testing_support::AsOrdinaryUser([&locked] {
		BNode node(locked.c_str());
		BFile file(locked.c_str(), B_READ_ONLY);
		attr_info info;
		return node.InitCheck() == B_PERMISSION_DENIED
			&& file.InitCheck() == B_PERMISSION_DENIED
			&& file.GetAttrInfo("Audio:Artist", &info) == B_NO_INIT;
	}));
	EXPECT_EQ(ReadFile(locked), "secret");
}

TEST_F(NodeAttributeTest, FilesReadAndWriteTheirData)
{
	std::string path = fHome.Scratch() + "/new";
	{
		BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
		ASSERT_EQ(file.InitCheck(), B_OK);
		EXPECT_TRUE(file.IsWritable());
		EXPECT_FALSE(file.IsReadable());
		EXPECT_EQ(file.Write("hello world", 11), 11);
		EXPECT_EQ(file.WriteAt(0, "H", 1), 1);
	}
	EXPECT_EQ(ReadFile(path), "Hello world");
	EXPECT_EQ(BFile(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS)
		.InitCheck(), B_FILE_EXISTS);

	BFile file(path.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	off_t size;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 11);
	EXPECT_EQ(file.Seek(6, SEEK_SET), 6);
	char buffer[16] = {};
	EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 5);
	EXPECT_STREQ(buffer, "world");
	EXPECT_EQ(file.Position(), 11);
	EXPECT_LT(file.Write("x", 1), 0);

	// Erasing needs a writable mode: a read-only open never loses the data.
	EXPECT_EQ(BFile(path.c_str(), B_READ_ONLY | B_ERASE_FILE).InitCheck(), B_OK);
	EXPECT_EQ(ReadFile(path), "Hello world");
	EXPECT_EQ(BFile(path.c_str(), B_WRITE_ONLY | B_ERASE_FILE).InitCheck(), B_OK);
	EXPECT_EQ(ReadFile(path), "");

	// Writing at the end stays so; a link leads to its target, even one
	// that is still to be made.
	{
		BFile appending(path.c_str(), B_WRITE_ONLY | B_OPEN_AT_END);
		EXPECT_EQ(appending.Write("ab", 2), 2);
		EXPECT_EQ(appending.WriteAt(0, "c", 1), 1);
	}
	EXPECT_EQ(ReadFile(path), "abc");
	std::string link = fHome.Scratch() + "/link-to-new";
	ASSERT_EQ(symlink("new", link.c_str()), 0);
	EXPECT_EQ(BFile(link.c_str(), B_WRITE_ONLY | B_OPEN_AT_END).Write("d", 1), 1);
	EXPECT_EQ(ReadFile(path), "abcd");
	std::string dangling = fHome.Scratch() + "/link-to-later";
	ASSERT_EQ(symlink("later", dangling.c_str()), 0);
	EXPECT_EQ(BFile(dangling.c_str(), B_WRITE_ONLY | B_CREATE_FILE)
		.Write("e", 1), 1);
	EXPECT_EQ(ReadFile(fHome.Scratch() + "/later"), "e");
}

TEST_F(NodeAttributeTest, APipeNeverBlocksAnOpen)
{
	std::string pipe = fHome.Scratch() + "/pipe";
	ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
	// Without a writer, a plain open for reading would wait for ever.
	BFile file(pipe.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BNode node(pipe.c_str());
	ASSERT_EQ(node.InitCheck(), B_OK);
	attr_info info;
	EXPECT_EQ(node.GetAttrInfo("Audio:Artist", &info), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(file.GetAttrInfo("META:url", &info), B_ENTRY_NOT_FOUND);
}

} // namespace
