// The sample files of the run command: each carries what Tandrel reads, as
// the kits read it (extended attributes, embedded tags, link files).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Node.h>
#include <String.h>

#include "ProgramRunner.h"
#include "TestHome.h"

namespace {

int
MakeExamples(const std::string& folder)
{
	return integration_test::RunProgram({TANDREL_MAKE_EXAMPLES, folder});
}


struct SampleAttribute {
	const char* file;
	const char* attribute;
	const char* value;
};

const SampleAttribute kSampleAttributes[] = {
	{"queen-bohemian-rhapsody.mp3", "Audio:Artist", "Queen"},
	{"queen-bohemian-rhapsody.mp3", "Audio:Title", "Bohemian Rhapsody"},
	{"queen-bohemian-rhapsody.mp3", "Audio:Album", "A Night at the Opera"},
	{"nina-simone-feeling-good.flac", "Audio:Artist", "Nina Simone"},
	{"nina-simone-feeling-good.flac", "Audio:Title", "Feeling Good"},
	{"nina-simone-feeling-good.flac", "Audio:Genre", "Jazz"},
	{"debian-news.desktop", "META:url", "https://www.debian.org/News/"},
	{"debian-news.desktop", "META:title", "Debian News"},
	{"wikipedia.url", "META:url", "https://en.wikipedia.org/wiki/Main_Page"},
	{"release-notes.txt", "META:url", "https://www.debian.org/releases/"},
	{"miles-davis-so-what.txt", "Audio:Artist", "Miles Davis"},
	{"miles-davis-so-what.txt", "Audio:Title", "So What"},
};


TEST(ExamplesTest, SamplesCarryTheirAttributes)
{
	testing_support::TestHome home;
	const std::string folder = home.Scratch() + "/samples";
	ASSERT_EQ(0, MakeExamples(folder));

	for (const SampleAttribute& sample : kSampleAttributes) {
		SCOPED_TRACE(std::string(sample.file) + " " + sample.attribute);
		BNode node((folder + "/" + sample.file).c_str());
		ASSERT_EQ(B_OK, node.InitCheck());
		BString value;
		EXPECT_EQ(B_OK, node.ReadAttrString(sample.attribute, &value));
		EXPECT_STREQ(sample.value, value.String());
	}
	// A sample's attribute that was not set is not made up.
	BNode plain((folder + "/release-notes.txt").c_str());
	BString value;
	EXPECT_NE(B_OK, plain.ReadAttrString("Audio:Artist", &value));
}


TEST(ExamplesTest, FolderThatCannotBeMadeFails)
{
	testing_support::TestHome home;
	const std::string file = home.Scratch() + "/a-file";
	ASSERT_TRUE(testing_support::WriteFile(file, "x"));
	EXPECT_EQ(1, MakeExamples(file + "/samples"));
}

} // namespace
