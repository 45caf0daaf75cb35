#include "TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

TestHome::TestHome()
{
	std::string pattern = (fs::temp_directory_path() / "tandrel-test-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot create a temporary home");
	fRoot = pattern;
	fs::create_directories(Home());
	fs::create_directories(ConfigHome());
	fs::create_directories(DataHome());
	fs::create_directories(Scratch());
	_Set("HOME", Home());
	_Set("XDG_CONFIG_HOME", ConfigHome());
	_Set("XDG_DATA_HOME", DataHome());
	_Set("XDG_CACHE_HOME", fRoot + "/home/.cache");
}

TestHome::~TestHome()
{
	for (const auto& [name, value] : fSaved) {
		if (value)
			setenv(name.c_str(), value->c_str(), 1);
		else
			unsetenv(name.c_str());
	}
	std::error_code ignored;
	// Tests may leave read-only folders behind; make them removable first.
	for (auto it = fs::recursive_directory_iterator(fRoot, ignored);
			it != fs::recursive_directory_iterator(); it.increment(ignored)) {
		if (it->is_directory(ignored) && !it->is_symlink(ignored))
			fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
	}
	fs::remove_all(fRoot, ignored);
}

void
TestHome::_Set(const char* name, const std::string& value)
{
	if (fSaved.find(name) == fSaved.end()) {
		const char* old = getenv(name);
		fSaved[name] = old ? std::optional<std::string>(old) : std::nullopt;
	}
	setenv(name, value.c_str(), 1);
}

bool
WriteFile(const std::string& path, const std::string& contents)
{
	std::error_code ignored;
	fs::create_directories(fs::path(path).parent_path(), ignored);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << contents;
	return bool(out.flush());
}

std::string
ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream contents;
	contents << in.rdbuf();
	return contents.str();
}

} // namespace testing_support
