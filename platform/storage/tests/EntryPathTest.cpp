// entry_ref, BEntry and BPath on real folders, files and links.
#include <Entry.h>
#include <Path.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "TestHome.h"

namespace {

using testing_support::TestHome;
using testing_support::WriteFile;

class EntryPathTest : public testing::Test {
protected:
	void SetUp() override
	{
		fFolder = fHome.Scratch();
		char* real = realpath(fFolder.c_str(), NULL);
		fFolder = real;
		free(real);
		ASSERT_TRUE(WriteFile(fFolder + "/file.txt", "contents"));
		ASSERT_EQ(mkdir((fFolder + "/folder").c_str(), 0755), 0);
		ASSERT_EQ(symlink("file.txt", (fFolder + "/link").c_str()), 0);
		ASSERT_EQ(symlink("missing", (fFolder + "/dangling").c_str()), 0);
		ASSERT_EQ(symlink("folder", (fFolder + "/folder-link").c_str()), 0);
	}

	std::string Path(const char* leaf) const { return fFolder + "/" + leaf; }

	TestHome fHome;
	std::string fFolder;
};

TEST_F(EntryPathTest, RefsForPaths)
{
	struct Case {
		std::string path;
		status_t status;
		std::string resolved;
	};
	const std::string longName(B_FILE_NAME_LENGTH, 'n');
	const Case cases[] = {
		{Path("file.txt"), B_OK, Path("file.txt")},
		{Path("not-yet-made"), B_OK, Path("not-yet-made")},
		{Path("folder/../file.txt"), B_OK, Path("file.txt")},
		{fFolder + "//folder/./", B_OK, Path("folder")},
		// A link in the folders is resolved, a final one is kept.
		{Path("folder-link/x"), B_OK, Path("folder/x")},
		{Path("link"), B_OK, Path("link")},
		{"/", B_OK, "/"},
		{Path("no-folder/file"), B_ENTRY_NOT_FOUND, ""},
		{Path("file.txt/child"), B_NOT_A_DIRECTORY, ""},
		{Path(longName.c_str()), B_NAME_TOO_LONG, ""},
		{"", B_BAD_VALUE, ""},
	};
	for (const Case& testCase : cases) {
		SCOPED_TRACE(testCase.path);
		entry_ref ref;
		ASSERT_EQ(get_ref_for_path(testCase.path.c_str(), &ref), testCase.status);
		if (testCase.status != B_OK)
			continue;
		BPath path(&ref);
		ASSERT_EQ(path.InitCheck(), B_OK);
		EXPECT_STREQ(path.Path(), testCase.resolved.c_str());
	}
	EXPECT_EQ(get_ref_for_path(NULL, NULL), B_BAD_VALUE);
}

TEST_F(EntryPathTest, RelativePathsStartAtTheCurrentFolder)
{
	char* previous = getcwd(NULL, 0);
	ASSERT_EQ(chdir(fFolder.c_str()), 0);
	entry_ref ref;
	status_t status = get_ref_for_path("folder/../file.txt", &ref);
	ASSERT_EQ(chdir(previous), 0);
	free(previous);
	ASSERT_EQ(status, B_OK);
	EXPECT_STREQ(BPath(&ref).Path(), Path("file.txt").c_str());
}

TEST_F(EntryPathTest, RefsCompareByEntryAndSurviveCopies)
{
	entry_ref direct;
	entry_ref roundabout;
	entry_ref other;
	ASSERT_EQ(get_ref_for_path(Path("file.txt").c_str(), &direct), B_OK);
	ASSERT_EQ(get_ref_for_path(Path("folder/../file.txt").c_str(), &roundabout),
		B_OK);
	ASSERT_EQ(get_ref_for_path(Path("link").c_str(), &other), B_OK);
	EXPECT_EQ(direct, roundabout);
	EXPECT_NE(direct, other);
	EXPECT_STREQ(direct.name, "file.txt");

	struct stat folderStat;
	ASSERT_EQ(stat(fFolder.c_str(), &folderStat), 0);
	EXPECT_EQ(direct.device, folderStat.st_dev);
	EXPECT_EQ(direct.directory, folderStat.st_ino);

	entry_ref* original = new entry_ref(direct);
	entry_ref copy(*original);
	entry_ref assigned;
	assigned = *original;
	delete original;
	EXPECT_STREQ(BPath(&copy).Path(), Path("file.txt").c_str());
	EXPECT_STREQ(BPath(&assigned).Path(), Path("file.txt").c_str());

	ASSERT_EQ(assigned.set_name("renamed"), B_OK);
	EXPECT_STREQ(BPath(&assigned).Path(), Path("renamed").c_str());
	EXPECT_NE(assigned, copy);
}

TEST_F(EntryPathTest, RefsWhoseFolderIsGoneDoNotResolve)
{
	entry_ref moved;
	ASSERT_EQ(get_ref_for_path(Path("folder/inside").c_str(), &moved), B_OK);
	ASSERT_TRUE(WriteFile(Path("folder/inside"), "old"));
	ASSERT_EQ(rename(Path("folder").c_str(), Path("elsewhere").c_str()), 0);
	// A new folder in the old place is not the ref's folder.
	ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
	ASSERT_TRUE(WriteFile(Path("folder/inside"), "new"));

	entry_ref empty;
	entry_ref numbers(1, 2, "file.txt");
	for (const entry_ref* ref : {&moved, &empty, &numbers}) {
		EXPECT_EQ(BPath(ref).InitCheck(), B_ENTRY_NOT_FOUND);
		EXPECT_EQ(BEntry(ref).InitCheck(), B_ENTRY_NOT_FOUND);
	}
}

TEST_F(EntryPathTest, EntriesWithAndWithoutTraversing)
{
	struct Case {
		const char* leaf;
		bool traverse;
		status_t initStatus;
		const char* name;
		mode_t type;	// 0: the entry does not exist
	};
	const Case cases[] = {
		{"file.txt", false, B_OK, "file.txt", S_IFREG},
		{"link", false, B_OK, "link", S_IFLNK},
		{"link", true, B_OK, "file.txt", S_IFREG},
		{"folder-link", true, B_OK, "folder", S_IFDIR},
		{"dangling", false, B_OK, "dangling", S_IFLNK},
		{"dangling", true, B_ENTRY_NOT_FOUND, NULL, 0},
		{"missing", false, B_OK, "missing", 0},
		{"missing", true, B_OK, "missing", 0},
		{"no-folder/missing", false, B_ENTRY_NOT_FOUND, NULL, 0},
	};
	for (const Case& testCase : cases) {
		SCOPED_TRACE(std::string(testCase.leaf)
			+ (testCase.traverse ? " traversed" : ""));
		BEntry entry(Path(testCase.leaf).c_str(), testCase.traverse);
		ASSERT_EQ(entry.InitCheck(), testCase.initStatus);
		if (testCase.initStatus != B_OK) {
			struct stat st;
			EXPECT_EQ(entry.GetStat(&st), B_NO_INIT);
			EXPECT_FALSE(entry.Exists());
			continue;
		}
		char name[B_FILE_NAME_LENGTH];
		ASSERT_EQ(entry.GetName(name), B_OK);
		EXPECT_STREQ(name, testCase.name);

		BPath path;
		ASSERT_EQ(entry.GetPath(&path), B_OK);
		EXPECT_STREQ(path.Leaf(), testCase.name);

		struct stat st;
		EXPECT_EQ(entry.Exists(), testCase.type != 0);
		if (testCase.type == 0) {
			EXPECT_EQ(entry.GetStat(&st), B_ENTRY_NOT_FOUND);
			continue;
		}
		ASSERT_EQ(entry.GetStat(&st), B_OK);
		EXPECT_EQ(st.st_mode & S_IFMT, testCase.type);

		entry_ref ref;
		ASSERT_EQ(entry.GetRef(&ref), B_OK);
		BEntry again(&ref);
		EXPECT_EQ(again, entry);
	}
}

TEST_F(EntryPathTest, PathsAreKeptOrNormalised)
{
	struct Case {
		std::string dir;
		const char* leaf;
		bool normalize;
		status_t status;
		std::string expected;
	};
	const Case cases[] = {
		// Plain absolute paths are kept without looking at the disk.
		{"/no/such/place", NULL, false, B_OK, "/no/such/place"},
		{"/no/such", "place", false, B_OK, "/no/such/place"},
		{fFolder, "folder-link/x", false, B_OK, fFolder + "/folder-link/x"},
		{fFolder, "folder-link/x", true, B_OK, fFolder + "/folder/x"},
		{fFolder + "/folder/../file.txt", NULL, false, B_OK, Path("file.txt")},
		{fFolder + "/folder/", NULL, false, B_OK, Path("folder")},
		{"/no/such/../place", NULL, false, B_ENTRY_NOT_FOUND, ""},
		{fFolder, "/absolute", false, B_BAD_VALUE, ""},
		{"", NULL, false, B_BAD_VALUE, ""},
		{"/" + std::string(B_PATH_NAME_LENGTH, 'x'), NULL, false,
			B_NAME_TOO_LONG, ""},
	};
	for (const Case& testCase : cases) {
		SCOPED_TRACE(testCase.dir + " + "
			+ (testCase.leaf != NULL ? testCase.leaf : "(none)"));
		BPath path(testCase.dir.c_str(), testCase.leaf, testCase.normalize);
		ASSERT_EQ(path.InitCheck(), testCase.status);
		if (testCase.status == B_OK)
			EXPECT_STREQ(path.Path(), testCase.expected.c_str());
		else
			EXPECT_EQ(path.Path(), nullptr);
	}
}

TEST_F(EntryPathTest, PathPartsAndAppending)
{
	BPath path(fFolder.c_str());
	ASSERT_EQ(path.Append("folder"), B_OK);
	EXPECT_STREQ(path.Path(), Path("folder").c_str());
	EXPECT_STREQ(path.Leaf(), "folder");

	// A refused part leaves the path as it was.
	EXPECT_EQ(path.Append("/etc"), B_BAD_VALUE);
	EXPECT_EQ(path.Append("../no-folder/x/y"), B_ENTRY_NOT_FOUND);
	EXPECT_STREQ(path.Path(), Path("folder").c_str());

	BPath parent;
	ASSERT_EQ(path.GetParent(&parent), B_OK);
	EXPECT_EQ(parent, fFolder.c_str());

	BPath root("/");
	EXPECT_STREQ(root.Leaf(), "");
	EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);

	BPath unset;
	EXPECT_EQ(unset.Path(), nullptr);
	EXPECT_EQ(unset.Leaf(), nullptr);
	EXPECT_EQ(unset.Append("x"), B_NO_INIT);
}

} // namespace
