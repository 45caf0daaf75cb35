// The format of the test browser's log, shared by the program that writes it
// and the helpers that read it.
//
// A record is "launch N\n" followed, for each of the N arguments, by its
// length in decimal, "\n", its bytes and "\n". Lengths make every byte safe,
// newlines and zero-free binary alike.
#ifndef TESTING_TEST_BROWSER_LOG_H
#define TESTING_TEST_BROWSER_LOG_H

#include <string>
#include <vector>

namespace testing_support {

std::string FormatBrowserRecord(const std::vector<std::string>& arguments);

// Parses every complete record of log, in order.
std::vector<std::vector<std::string>> ParseBrowserRecords(
	const std::string& log);

} // namespace testing_support

#endif // TESTING_TEST_BROWSER_LOG_H
