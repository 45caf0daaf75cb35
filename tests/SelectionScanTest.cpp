// The add-on entry's classes of selected entries, their kind texts and the
// summary line.

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "SelectionScan.h"

namespace {

struct stat
StatOf(uint32 mode, off_t size)
{
	struct stat info = {};
	info.st_mode = mode;
	info.st_size = size;
	return info;
}


std::string
Padded(const char* prefix, const std::string& name)
{
	std::string text = prefix + name;
	if (name.size() < 41)
		text.append(41 - name.size(), ' ');
	return text;
}


struct ClassCase {
	const char* what;
	uint32 mode;
	off_t size;
	const char* prefix;		// NULL: shown by its bare name; "": no class
	const char* summary;	// after one "before" entry of no class
};

// Each case follows an entry that fits no class and set the kind text
// "before"; an entry that fits none keeps it.
const ClassCase kClassCases[] = {
	{"folder 0700 with the attribute bit", 0x10041C0, 4096, " [R] ",
		" [Sum:2] "},
	{"folder 0755 with the attribute bit", 0x10041ED, 4096, " [F] ",
		" [Sum:2] [Fold:1]"},
	{"folder 0555", 0x416D, 4096, " [F] ", " [Sum:2] [Fold:1]"},
	{"folder 0700", 0x41C0, 4096, " [F] ", " [Sum:2] [Fold:1]"},
	{"folder 0777", 0x41FF, 4096, " [F] ", " [Sum:2] [Fold:1]"},
	{"folder 0554", 0x416C, 4096, "", " [Sum:2] "},
	{"symbolic link", 0xA1FF, 12, " [L] ", " [Sum:2] [Link:1]"},
	{"regular file", 0x81A4, 10, NULL, " [Sum:2] "},
	{"set-group-ID file", 0x8400, 1, NULL, " [Sum:2] "},
	{"set-user-ID file", 0x89A4, 10, "", " [Sum:2] "},
	{"empty file 0644", 0x81A4, 0, " [Q] ", " [Sum:2] [Book:1]"},
	{"empty file 0755", 0x81ED, 0, "", " [Sum:2] "},
	{"empty file 0600", 0x8180, 0, "", " [Sum:2] "},
};


TEST(SelectionScanTest, ClassifiesByModeAndSize)
{
	for (const ClassCase& test : kClassCases) {
		SCOPED_TRACE(test.what);
		SelectionScan scan;
		scan.AddEntry(StatOf(0x81ED, 0), "before");
		scan.AddEntry(StatOf(test.mode, test.size), "entry");

		std::string expected;
		if (test.prefix == NULL)
			expected = "entry";
		else if (test.prefix[0] == '\0')
			expected = "before";
		else
			expected = Padded(test.prefix, "entry");
		EXPECT_EQ(expected, scan.KindText().String());
		// One action offered, no entry list: only the counters speak.
		EXPECT_EQ(test.summary, std::string(scan.SummaryLine(1, 0).String()));
	}
}


TEST(SelectionScanTest, NamesArePaddedTo41AndNeverCut)
{
	const std::string names[] = {"", "a", std::string(40, 'n'),
		std::string(41, 'n'), std::string(42, 'n'), std::string(255, 'x')};
	for (const std::string& name : names) {
		SelectionScan scan;
		scan.AddEntry(StatOf(0xA1FF, 4), name.c_str());
		EXPECT_EQ(Padded(" [L] ", name), scan.KindText().String());
	}
}


TEST(SelectionScanTest, FirstEntryOfNoClassShowsItsName)
{
	SelectionScan scan;
	scan.AddEntry(StatOf(0x81ED, 0), "script.sh");
	EXPECT_EQ(std::string("script.sh"), scan.KindText().String());

	scan.AddEntry(StatOf(0xA1FF, 4), "link");
	scan.AddEntry(StatOf(0x81ED, 0), "other.sh");
	EXPECT_EQ(Padded(" [L] ", "link"), scan.KindText().String());
}


TEST(SelectionScanTest, UnreadableEntryIsNamedAndCounted)
{
	SelectionScan scan;
	scan.AddEntry(StatOf(0xA1FF, 4), "link");
	scan.AddUnreadable("gone.mp3");
	EXPECT_EQ(std::string("gone.mp3 (can no longer be read)"),
		scan.KindText().String());
	EXPECT_EQ(2, scan.CountEntries());
	EXPECT_EQ(std::string(" [Sum:2] [Link:1] - no possible Attributs found "),
		scan.SummaryLine(0, 0).String());
}


TEST(SelectionScanTest, SummaryLineJoinsItsPieces)
{
	SelectionScan scan;
	EXPECT_EQ(std::string(" "), scan.SummaryLine(3, 0).String());

	scan.AddEntry(StatOf(0x41ED, 4096), "one");
	scan.AddEntry(StatOf(0x41ED, 4096), "two");
	scan.AddEntry(StatOf(0x81A4, 100), "three");
	EXPECT_EQ(std::string(" [Sum:3] [Fold:2] - no possible Attributs found {8}"),
		scan.SummaryLine(0, 8).String());
	EXPECT_EQ(std::string(" [Sum:3] [Fold:2]{8}"),
		scan.SummaryLine(5, 8).String());

	scan.AddEntry(StatOf(0xA1FF, 4), "link");
	scan.AddEntry(StatOf(0x81A4, 0), "bookmark");
	EXPECT_EQ(std::string(" [Sum:5] [Link:1][Fold:2][Book:1]"),
		scan.SummaryLine(1, 0).String());
}

} // namespace
