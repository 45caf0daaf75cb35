// What the end-to-end tests share: both builds of the program, a home of
// the test's own with the test browser as its web browser, the two
// settings files, fixture files with attributes, and the scripting driver's
// views.
#ifndef TANDREL_TESTS_END_TO_END_H
#define TANDREL_TESTS_END_TO_END_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SupportDefs.h>
#include <TypeConstants.h>

#include "ScriptClient.h"
#include "TestBrowser.h"
#include "TestHome.h"

namespace tandrel_test {

using nlohmann::json;

struct Build {
	const char*	name;
	const char*	image;			// the add-on image
	const char*	application;	// the stand-alone application
	bool		legacy;
};

extern const Build kBuilds[2];

std::string BuildName(const testing::TestParamInfo<Build>& info);
void PrintTo(const Build& build, std::ostream* out);

// One line of the entry list file.
struct Link {
	int			inactive;
	int			emode;
	std::string	label;
	std::string	attName;
	int			replMode;
	std::string	funkStr;
};

std::string ConfigText(const std::vector<Link>& links);

// A view of a "tree" reply.
struct View {
	std::string	name;
	std::string	className;
	float		left, top, right, bottom;
	json		data;

	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// A string field of the snapshot; empty when it has none.
	std::string Field(const char* field) const;
	// What the view shows: its label, else its text.
	std::string Shown() const;
};

// Every view of the tree, depth first; with a name, only those so named.
std::vector<View> Views(const json& tree, const std::string& name = "");

class EndToEndTest : public testing::TestWithParam<Build> {
protected:
								EndToEndTest();

			const Build&		CurrentBuild() const { return GetParam(); }

			std::string			ConfigPath() const;
			std::string			PreferencesPath() const;
			void				WriteConfig(const std::vector<Link>& links);
			// The preferences file as the build writes it.
			void				WritePreferences(bool closeBySelection,
									bool preview);

			// A file in the scratch folder; its path.
			std::string			MakeFile(const std::string& name,
									const std::string& contents = "data",
									mode_t mode = 0644);
			void				SetAttribute(const std::string& path,
									const char* name, type_code type,
									const std::string& bytes);
			// A string attribute as the platform stores it: with its
			// terminating zero byte.
			void				SetString(const std::string& path,
									const char* name, const std::string& value);

			// Runs the add-on image on files through the Tracker's host.
			std::unique_ptr<ScriptClient> RunAddOn(
									const std::vector<std::string>& files,
									const std::map<std::string, std::string>&
										extraEnv = {});
			std::unique_ptr<ScriptClient> RunApplication();

			// Runs the add-on and waits for its window; its id is in
			// fWindow. Fails the test when it does not come.
			std::unique_ptr<ScriptClient> OpenWindow(
									const std::vector<std::string>& files,
									const std::map<std::string, std::string>&
										extraEnv = {});

			json				Tree(ScriptClient& client);
			// The "windows" list of the program.
			json				WindowList(ScriptClient& client);
			// The entry of one window in that list; empty when it is gone.
			json				WindowEntry(ScriptClient& client, int id);
			std::string			StatusLine(ScriptClient& client);
			float				TextWidth(ScriptClient& client,
									const std::string& font, float size,
									const std::string& text);

			// The alert that is up: its text; presses its button 0.
			std::string			DismissAlert(ScriptClient& client);
			// Presses button 0 of an alert, which may end the program.
			void				PressToEnd(ScriptClient& client, int alert);

			std::vector<std::vector<std::string>> Launches() const;

			testing_support::TestHome fHome;
			std::string			fBrowserLog;
			int					fWindow = -1;
};

} // namespace tandrel_test

#endif // TANDREL_TESTS_END_TO_END_H
