#include "TestBrowserLog.h"

#include <gtest/gtest.h>

using testing_support::FormatBrowserRecord;
using testing_support::ParseBrowserRecords;


TEST(TestBrowserLogTest, RecordsRoundTripEveryByte)
{
	std::vector<std::vector<std::string>> launches = {
		{},
		{""},
		{"two\nlines", "launch 1", "5\n"},
		{std::string("\xff\x01 end", 6)},
	};
	std::string log;
	for (const auto& arguments : launches)
		log += FormatBrowserRecord(arguments);
	EXPECT_EQ(ParseBrowserRecords(log), launches);

	// A record still being written is not read, nor anything after garbage.
	std::string whole = FormatBrowserRecord({"abc"});
	EXPECT_EQ(ParseBrowserRecords(whole.substr(0, whole.size() - 1)).size(),
		0u);
	EXPECT_EQ(ParseBrowserRecords(whole + "junk" + whole).size(), 1u);
	EXPECT_EQ(ParseBrowserRecords("launch 1\n99999\nab\n").size(), 0u);
}
