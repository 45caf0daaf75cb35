// What the tests of the installed programs share: settings files written
// beforehand (so that no first-run alert comes), a selection of files whose
// names carry blanks, quotes and non-ASCII letters, each with an artist
// attribute of its own, and the button labels the window then offers.
#ifndef TANDREL_LOOKUP_FIXTURE_H
#define TANDREL_LOOKUP_FIXTURE_H

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestHome.h"

namespace integration_test {

// The window of a look-up.
extern const char kWindowTitle[];

// The entry list (one entry: "Artist: $DATA$" on Audio:Artist) and the
// preferences, in the home's settings folder.
void WriteSettings(const testing_support::TestHome& home);

// A file to select: its name, and the artist it carries.
struct SelectedFile {
	std::string					name;
	std::string					artist;
};

struct Selection {
	std::string					folder;
	std::vector<std::string>	names;		// in folder
	std::vector<std::string>	paths;		// absolute
	std::vector<std::string>	labels;		// the buttons they give, in order
};

// Makes the files in a new folder "folder" of the home's scratch folder:
// by default three whose names carry blanks, quotes, a dollar sign and
// letters beyond ASCII.
Selection MakeSelection(const testing_support::TestHome& home,
	const std::string& folder, const std::vector<SelectedFile>& files = {});

// The labels of the look-up buttons in a window's tree.
std::vector<std::string> ButtonLabels(const nlohmann::json& tree);

} // namespace integration_test

#endif // TANDREL_LOOKUP_FIXTURE_H
