#include "TestBrowser.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;

extern char** environ;


TEST(TestBrowserTest, IsTheDefaultForWebPagesAndRecordsEveryLaunch)
{
	TestHome home;
	std::string log = home.Scratch() + "/launches";
	RegisterTestBrowser(home, log);
	EXPECT_STREQ(getenv("TEST_BROWSER_LOG"), log.c_str());

	for (const char* type : {"text/html", "x-scheme-handler/http",
			"x-scheme-handler/https"}) {
		GAppInfo* info = g_app_info_get_default_for_type(type, FALSE);
		ASSERT_NE(info, nullptr) << type;
		EXPECT_STREQ(g_app_info_get_id(info), kTestBrowserDesktopId) << type;
		g_object_unref(info);
	}

	// Two launches at once, not waited for: both records arrive whole.
	std::vector<pid_t> processes;
	for (const char* argument : {"first", "second one"}) {
		const char* argv[] = {TestBrowserPath(), argument, NULL};
		pid_t process;
		ASSERT_EQ(posix_spawn(&process, argv[0], NULL, NULL,
			const_cast<char**>(argv), environ), 0);
		processes.push_back(process);
	}
	EXPECT_TRUE(WaitForBrowserLaunches(log, 2, 10000));
	EXPECT_FALSE(WaitForBrowserLaunches(log, 3, 0));
	auto launches = ReadBrowserLaunches(log);
	std::sort(launches.begin(), launches.end());
	EXPECT_EQ(launches, (std::vector<std::vector<std::string>>{{"first"},
		{"second one"}}));
	for (pid_t process : processes) {
		int status;
		waitpid(process, &status, 0);
		EXPECT_EQ(WEXITSTATUS(status), 0);
	}
}
