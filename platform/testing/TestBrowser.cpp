/*
 * Installs a recording program as the default browser of a test's home and reads back what it was
 * started with. RegisterTestBrowser must run before the code under test launches anything, since
 * it writes the desktop files and sets the environment variable that launched programs inherit.
 * WaitForBrowserLaunches then polls the log through ReadBrowserLaunches.
 */
#include "TestBrowser.h"

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "TestBrowserLog.h"

namespace testing_support {

const char kTestBrowserDesktopId[] = "tandrel-test-browser.desktop";

namespace {

// The program's path as one argument of an Exec line: quoted as desktop
// entries quote arguments, then escaped as their string values are.
std::string
ExecArgument(const std::string& path)
{
	std::string quoted = "\"";
	for (char c : path) {
		// First layer: inside the quotes these four characters need a backslash.
		if (c == '"' || c == '`' || c == '$' || c == '\\')
			quoted += '\\';
		quoted += c;
	}
	quoted += '"';
	std::string escaped;
	for (char c : quoted) {
		// Second layer: every backslash is doubled, including those just added. A $ in the path
		// thus ends up behind two backslashes, and a backslash becomes four.
		if (c == '\\')
			escaped += '\\';
		escaped += c;
	}
	return escaped;
}

} // namespace


const char*
TestBrowserPath()
{
	return TANDREL_TEST_BROWSER_PATH;
}


std::string
TestBrowserEntryPath(const TestHome& home)
{
	return home.DataHome() + "/applications/" + kTestBrowserDesktopId;
}


void
RegisterTestBrowser(const TestHome& home, const std::string& logPath)
{
	const char* types[] = {"text/html", "x-scheme-handler/http",
		"x-scheme-handler/https"};
	std::string typeList;
	std::string defaults;
	for (const char* type : types) {
		typeList += std::string(type) + ";";
		defaults += std::string(type) + "=" + kTestBrowserDesktopId + "\n";
	}
	WriteFile(TestBrowserEntryPath(home),
		"[Desktop Entry]\n"
		"Type=Application\n"
		"Name=Test Browser\n"
		"Exec=" + ExecArgument(TestBrowserPath()) + " %u\n"
		"MimeType=" + typeList + "\n"
		"Terminal=false\n"
		"NoDisplay=true\n");
	WriteFile(home.ConfigHome() + "/mimeapps.list",
		"[Default Applications]\n" + defaults
		+ "\n[Added Associations]\n" + defaults);
	// Applies to the whole process and replaces an earlier value, so a later registration
	// redirects the launches that follow.
	setenv("TEST_BROWSER_LOG", logPath.c_str(), 1);
}


std::vector<std::vector<std::string>>
ReadBrowserLaunches(const std::string& logPath)
{
	return ParseBrowserRecords(ReadFile(logPath));
}


bool
WaitForBrowserLaunches(const std::string& logPath, size_t count,
	int timeoutMs)
{
	auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(timeoutMs);
	for (;;) {
		// Reading comes before the deadline test, so even a timeout of 0 looks at the log once.
		if (ReadBrowserLaunches(logPath).size() >= count)
			return true;
		if (std::chrono::steady_clock::now() >= deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
}

} // namespace testing_support
