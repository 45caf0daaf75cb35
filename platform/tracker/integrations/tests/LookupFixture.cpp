#include "LookupFixture.h"

#include <sys/xattr.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

using nlohmann::json;
using testing_support::TestHome;
using testing_support::WriteFile;

namespace integration_test {

const char kWindowTitle[] = "TandrelOptions";

namespace {

// Names a file manager hands over as they are: blanks, quotes, a dollar
// sign and letters beyond ASCII must all arrive unchanged.
const std::vector<SelectedFile> kSelectedFiles = {
	{"Émile Zola – notes.txt", "Zola"},
	{"it's \"$HOME\" `x`.mp3", "Dollar"},
	{"Ünïcødé  two blanks.flac", "Björk"},
};

void
AppendSwitch(std::string& bytes, const char* text)
{
	const uint32_t length = strlen(text);
	bytes.append(reinterpret_cast<const char*>(&length), sizeof(length));
	bytes += text;
}

void
CollectButtons(const json& view, std::vector<std::string>& labels)
{
	if (view.value("name", "") == "anyB")
		labels.push_back(view.value("label", ""));
	for (const json& child : view.value("children", json::array()))
		CollectButtons(child, labels);
}

} // namespace


void
WriteSettings(const TestHome& home)
{
	ASSERT_TRUE(WriteFile(home.ConfigHome() + "/tandrel-conf",
		"; --  \n; --  \n"
		"[0],[1],[Artist: $DATA$],[Audio:Artist],[1],[https://example.org/?q=$DATA$] \n"
		"; --"));

	// Window position, background colour, then the two switches.
	const float position[2] = {30.0f, 50.0f};
	std::string preferences(reinterpret_cast<const char*>(position), sizeof(position));
	preferences += std::string("\xea\xea\xe0\x00", 4);
	AppendSwitch(preferences, "No");
	AppendSwitch(preferences, "No");
	ASSERT_TRUE(WriteFile(home.ConfigHome() + "/tandrel-prefs", preferences));
}


Selection
MakeSelection(const TestHome& home, const std::string& folder,
	const std::vector<SelectedFile>& files)
{
	Selection selection;
	selection.folder = home.Scratch() + "/" + folder;
	for (const SelectedFile& file : files.empty() ? kSelectedFiles : files) {
		const std::string path = selection.folder + "/" + file.name;
		EXPECT_TRUE(WriteFile(path, "contents"));
		EXPECT_EQ(0, setxattr(path.c_str(), "user.Audio:Artist", file.artist.c_str(),
			file.artist.size() + 1, 0)) << path << ": " << strerror(errno);
		selection.names.push_back(file.name);
		selection.paths.push_back(path);
		selection.labels.push_back(std::string("Artist: ") + file.artist);
	}
	return selection;
}


std::vector<std::string>
ButtonLabels(const json& tree)
{
	std::vector<std::string> labels;
	if (tree.is_object())
		CollectButtons(tree, labels);
	return labels;
}


} // namespace integration_test
