// A home folder of a test's own.
//
// While a TestHome lives, $HOME, $XDG_CONFIG_HOME, $XDG_DATA_HOME and
// $XDG_CACHE_HOME point into a fresh temporary folder, so nothing of the
// user's own setup is read or written. The destructor restores the old
// environment and removes the folder. Create it before any thread that reads
// the environment starts, and keep one per test.
#ifndef TESTING_TEST_HOME_H
#define TESTING_TEST_HOME_H

#include <map>
#include <optional>
#include <string>

namespace testing_support {

class TestHome {
public:
	TestHome();
	~TestHome();

	TestHome(const TestHome&) = delete;
	TestHome& operator=(const TestHome&) = delete;

	const std::string& Root() const { return fRoot; }
	std::string Home() const { return fRoot + "/home"; }
	std::string ConfigHome() const { return fRoot + "/home/.config"; }
	std::string DataHome() const { return fRoot + "/home/.local/share"; }

	// A folder for the test's own files, outside the home.
	std::string Scratch() const { return fRoot + "/scratch"; }

private:
	void _Set(const char* name, const std::string& value);

	std::string fRoot;
	std::map<std::string, std::optional<std::string>> fSaved;
};

// Writes a whole file, creating its folders; returns false on failure.
bool WriteFile(const std::string& path, const std::string& contents);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

} // namespace testing_support

#endif // TESTING_TEST_HOME_H
