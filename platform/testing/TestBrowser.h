// A stand-in for the user's web browser, for tests.
//
// The program test-browser (TestBrowserPath()) appends one record per
// invocation, holding every argument it was given byte for byte, to the file
// that $TEST_BROWSER_LOG names. RegisterTestBrowser() installs it, inside a
// TestHome, as the desktop's default application for web pages, so that
// whatever the code under test starts as "the browser" is recorded there.
// Records are written with one append each, so launches that run at the same
// time never mix.
#ifndef TESTING_TEST_BROWSER_H
#define TESTING_TEST_BROWSER_H

#include <string>
#include <vector>

#include "TestHome.h"

namespace testing_support {

// The test-browser program of this build.
const char* TestBrowserPath();

// The name of the desktop entry RegisterTestBrowser() writes.
extern const char kTestBrowserDesktopId[];

// Writes the desktop entry (Exec line with %u; text/html, http and https)
// into $XDG_DATA_HOME/applications, makes it the default for those types in
// $XDG_CONFIG_HOME/mimeapps.list and sets $TEST_BROWSER_LOG to logPath.
void RegisterTestBrowser(const TestHome& home, const std::string& logPath);

// The path of the desktop entry that RegisterTestBrowser() writes.
std::string TestBrowserEntryPath(const TestHome& home);

// Every launch recorded so far, each the list of its arguments (argv[0] not
// included), in the order they were written. A record cut short (a launch
// still writing) is left out.
std::vector<std::vector<std::string>> ReadBrowserLaunches(
	const std::string& logPath);

// Waits until at least count launches are recorded; false after timeoutMs.
bool WaitForBrowserLaunches(const std::string& logPath, size_t count,
	int timeoutMs);

} // namespace testing_support

#endif // TESTING_TEST_BROWSER_H
