#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestBrowserLog.h"
#include "TestHome.h"

using namespace testing_support;

extern char** environ;

namespace {

struct Outcome {
	int status;
	std::string errors;
};


class TrackerAddonTest : public testing::Test {
protected:
	void SetUp() override
	{
		fRecord = fHome.Scratch() + "/record";
		setenv("TRACKER_TEST_RECORD", fRecord.c_str(), 1);
	}

	void TearDown() override
	{
		unsetenv("TRACKER_TEST_RECORD");
	}

	// Runs tracker-addon in the scratch folder with image and files.
	Outcome Host(const std::string& image, std::vector<std::string> files)
	{
		std::vector<std::string> arguments = {TRACKER_ADDON_PATH, image};
		arguments.insert(arguments.end(), files.begin(), files.end());
		std::vector<char*> argv;
		for (std::string& argument : arguments)
			argv.push_back(argument.data());
		argv.push_back(NULL);

		std::string errorsPath = fHome.Root() + "/errors";
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(),
			O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_addchdir_np(&actions, fHome.Scratch().c_str());
		pid_t process;
		int error = posix_spawn(&process, argv[0], &actions, NULL, argv.data(),
			environ);
		posix_spawn_file_actions_destroy(&actions);
		EXPECT_EQ(error, 0);
		int status = 0;
		waitpid(process, &status, 0);
		return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
			ReadFile(errorsPath)};
	}

	std::vector<std::vector<std::string>> Records()
	{
		return ParseBrowserRecords(ReadFile(fRecord));
	}

	std::string File(const std::string& name, const std::string& contents = "")
	{
		std::string path = fHome.Scratch() + "/" + name;
		EXPECT_TRUE(WriteFile(path, contents));
		return path;
	}

	TestHome fHome;
	std::string fRecord;
};

} // namespace


TEST_F(TrackerAddonTest, PassesTheSelectionInOrderAsRefsToTheFilesThemselves)
{
	std::string scratch = fHome.Scratch();
	std::vector<std::string> names = {"plain", "with  blanks",
		"new\nline", "bad \xff\xfe utf-8", "link"};
	File(names[0], "x");
	File(names[1]);
	File(names[2]);
	File(names[3]);
	ASSERT_EQ(symlink("no such target", (scratch + "/link").c_str()), 0);
	mkdir((scratch + "/folder").c_str(), 0755);

	// Relative names are taken from the current folder, as given.
	Outcome outcome = Host(RECORDING_ADDON_PATH, {names[4], scratch + "/"
		+ names[1], names[0], "./" + names[2], scratch + "/" + names[3],
		"folder"});
	EXPECT_EQ(outcome.status, 0) << outcome.errors;
	auto records = Records();
	ASSERT_EQ(records.size(), 1u);
	std::vector<std::string> expected = {"dir", scratch, "what",
		"refs received", "busy", "yes", "main", "no",
		"link", scratch + "/link", "link",
		names[1], scratch + "/" + names[1], "not a link",
		names[0], scratch + "/" + names[0], "not a link",
		names[2], scratch + "/" + names[2], "not a link",
		names[3], scratch + "/" + names[3], "not a link",
		"folder", scratch + "/folder", "not a link"};
	EXPECT_EQ(records[0], expected);
}


TEST_F(TrackerAddonTest, EmptySelectionCallsTheAddOnWithNoRefs)
{
	Outcome outcome = Host(RECORDING_ADDON_PATH, {});
	EXPECT_EQ(outcome.status, 0) << outcome.errors;
	auto records = Records();
	ASSERT_EQ(records.size(), 1u);
	EXPECT_EQ(records[0].size(), 8u);
}


// The host opens the display as it loads the image; an add-on that returns
// at once, or an image refused, must not have the process exit while Qt is
// still being set up.
TEST_F(TrackerAddonTest, EndsCleanlyWhileTheDisplayIsStillOpening)
{
	std::string present = File("present");
	for (int i = 0; i < 20; i++) {
		Outcome ran = Host(RECORDING_ADDON_PATH, {present});
		EXPECT_EQ(ran.status, 0) << ran.errors;
		Outcome refused = Host(MANGLED_ADDON_PATH, {present});
		EXPECT_EQ(refused.status, 2) << refused.errors;
	}
	EXPECT_EQ(Records().size(), 20u);
}


TEST_F(TrackerAddonTest, RefusesWhatCannotBeRunWithAClearMessage)
{
	std::string notAnImage = File("not-an-image.so", "just text");
	std::string present = File("present");
	struct Case {
		std::string image;
		std::vector<std::string> files;
		std::string named;
	} cases[] = {
		// A missing file is found before anything is loaded.
		{RECORDING_ADDON_PATH, {present, "missing file"}, "missing file"},
		{notAnImage, {"missing file"}, "missing file"},
		{notAnImage, {present}, notAnImage},
		{fHome.Scratch() + "/no-such.so", {}, "no-such.so"},
		{MANGLED_ADDON_PATH, {present}, "process_refs"},
		// Refused at load, before process_refs() could run into it.
		{UNRESOLVED_ADDON_PATH, {present},
			"undefined symbol: tracker_test_function_nobody_defines"},
		{LAZY_UNRESOLVED_ADDON_PATH, {present},
			"undefined symbol: tracker_test_function_nobody_defines"},
		{"", {}, "\"\""},
	};
	for (const Case& c : cases) {
		Outcome outcome = Host(c.image, c.files);
		EXPECT_EQ(outcome.status, 2) << c.image;
		EXPECT_NE(outcome.errors.find(c.named), std::string::npos)
			<< outcome.errors;
	}
	EXPECT_TRUE(Records().empty());
}
