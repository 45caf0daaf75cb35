// Each file manager's integration, installed into a throw-away prefix whose
// path needs quoting, run the way that file manager runs it: the window
// must open on exactly the selected files.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include "LaunchedProgram.h"
#include "LookupFixture.h"
#include "ProgramRunner.h"
#include "ScriptClient.h"
#include "TestHome.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ReadFile;
using testing_support::TestHome;

namespace integration_test {

namespace {

const char kSocketVariable[] = "PLATFORM_SCRIPT_SOCKET";


// The build installs itself for these tests into a prefix of its own, whose
// path has blanks, quotes, a dollar sign, a backquote and a non-ASCII letter:
// the one folder inside TANDREL_INSTALL_TEST_DIR.
std::string
InstalledPrefix()
{
	std::error_code error;
	for (const fs::directory_entry& entry
			: fs::directory_iterator(TANDREL_INSTALL_TEST_DIR, error)) {
		if (entry.is_directory())
			return entry.path().string();
	}
	return "";
}


// Starts argv as a file manager starts a command: no shell in between.
pid_t
Spawn(const std::vector<std::string>& argv, const std::string& socket,
	const std::string& folder = "")
{
	return StartProgram(argv, {{{kSocketVariable, socket}}, folder, ""});
}


std::vector<std::string>
ParseCommandLine(const std::string& commandLine)
{
	gchar** argv = nullptr;
	GError* error = nullptr;
	std::vector<std::string> arguments;
	if (!g_shell_parse_argv(commandLine.c_str(), nullptr, &argv, &error)) {
		ADD_FAILURE() << "cannot parse " << commandLine << ": " << error->message;
		g_error_free(error);
		return arguments;
	}
	for (gchar** argument = argv; *argument != nullptr; argument++)
		arguments.push_back(*argument);
	g_strfreev(argv);
	return arguments;
}


std::string
KeyFileString(const std::string& path, const char* group, const char* key)
{
	GKeyFile* file = g_key_file_new();
	std::string value;
	if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
		gchar* text = g_key_file_get_string(file, group, key, nullptr);
		if (text != nullptr)
			value = text;
		g_free(text);
	}
	g_key_file_free(file);
	EXPECT_FALSE(value.empty()) << "no " << key << " in [" << group << "] of " << path;
	return value;
}


// The text of Thunar's <command> element, entities resolved.
std::string
ThunarCommand(const std::string& path)
{
	struct State {
		bool inCommand = false;
		std::string command;
	} state;
	GMarkupParser parser = {};
	parser.start_element = [](GMarkupParseContext*, const gchar* name, const gchar**,
		const gchar**, gpointer data, GError**) {
		static_cast<State*>(data)->inCommand = strcmp(name, "command") == 0;
	};
	parser.end_element = [](GMarkupParseContext*, const gchar*, gpointer data, GError**) {
		static_cast<State*>(data)->inCommand = false;
	};
	parser.text = [](GMarkupParseContext*, const gchar* text, gsize length, gpointer data,
		GError**) {
		State* state = static_cast<State*>(data);
		if (state->inCommand)
			state->command.append(text, length);
	};
	const std::string xml = ReadFile(path);
	GMarkupParseContext* context = g_markup_parse_context_new(&parser,
		G_MARKUP_DEFAULT_FLAGS, &state, nullptr);
	GError* error = nullptr;
	if (!g_markup_parse_context_parse(context, xml.c_str(), xml.size(), &error)
		|| !g_markup_parse_context_end_parse(context, &error)) {
		ADD_FAILURE() << path << ": " << error->message;
		g_error_free(error);
	}
	g_markup_parse_context_free(context);
	return state.command;
}


// Dolphin (KIO) parses the Exec line as a desktop entry's and puts each
// file where %F stands, as an argument of its own.
std::vector<std::string>
ExpandFileList(const std::vector<std::string>& arguments, const Selection& selection)
{
	std::vector<std::string> expanded;
	bool found = false;
	for (const std::string& argument : arguments) {
		if (argument == "%F") {
			expanded.insert(expanded.end(), selection.paths.begin(), selection.paths.end());
			found = true;
		} else
			expanded.push_back(argument);
	}
	EXPECT_TRUE(found) << "no %F in the command";
	return expanded;
}


// How a file manager quotes each file it puts into a command line.
enum class Quoting {
	kShell,			// g_shell_quote(): Thunar, and Nemo by default
	kDouble,		// "...", with \ " $ ` escaped: Nemo's Quote=double
};


std::string
QuotedPath(const std::string& path, Quoting quoting)
{
	if (quoting == Quoting::kDouble) {
		std::string quoted = "\"";
		for (char c : path) {
			if (c == '\\' || c == '"' || c == '$' || c == '`')
				quoted += '\\';
			quoted += c;
		}
		return quoted + "\"";
	}
	gchar* quoted = g_shell_quote(path.c_str());
	std::string result(quoted);
	g_free(quoted);
	return result;
}


// Nemo and Thunar put the quoted files into the command text where %F
// stands, then split the text as a shell would (without running one).
std::string
SubstituteQuotedFiles(std::string command, const Selection& selection, Quoting quoting)
{
	std::string quoted;
	for (const std::string& path : selection.paths) {
		if (!quoted.empty())
			quoted += ' ';
		quoted += QuotedPath(path, quoting);
	}
	std::string::size_type at = command.find("%F");
	EXPECT_NE(std::string::npos, at) << "no %F in " << command;
	if (at != std::string::npos)
		command.replace(at, 2, quoted);
	return command;
}


// Nautilus and Caja run the script in the selection's folder with the
// names of the files there as arguments.
pid_t
RunScript(const std::string& script, const Selection& selection, const std::string& socket)
{
	std::vector<std::string> argv = {script};
	argv.insert(argv.end(), selection.names.begin(), selection.names.end());
	return Spawn(argv, socket, selection.folder);
}


pid_t
RunDolphinActionOf(const char* group, const std::string& entry,
	const Selection& selection, const std::string& socket)
{
	std::vector<std::string> arguments = ParseCommandLine(
		KeyFileString(entry, group, "Exec"));
	return Spawn(ExpandFileList(arguments, selection), socket);
}


pid_t
RunDolphinAction(const std::string& entry, const Selection& selection,
	const std::string& socket)
{
	return RunDolphinActionOf("Desktop Action tandrel", entry, selection, socket);
}


// The service menu's second action.
pid_t
RunDolphinAttributesAction(const std::string& entry, const Selection& selection,
	const std::string& socket)
{
	return RunDolphinActionOf("Desktop Action tandrel-attributes", entry, selection,
		socket);
}


pid_t
RunNemoAction(const std::string& action, const Selection& selection,
	const std::string& socket)
{
	std::string command = KeyFileString(action, "Nemo Action", "Exec");
	Quoting quoting = KeyFileString(action, "Nemo Action", "Quote") == "double"
		? Quoting::kDouble : Quoting::kShell;
	return Spawn(ParseCommandLine(SubstituteQuotedFiles(command, selection, quoting)),
		socket);
}


pid_t
RunThunarAction(const std::string& snippet, const Selection& selection,
	const std::string& socket)
{
	std::string command = ThunarCommand(snippet);
	return Spawn(ParseCommandLine(SubstituteQuotedFiles(command, selection, Quoting::kShell)),
		socket);
}


// pcmanfm and pcmanfm-qt (libfm) read the first profile's Exec from the
// key file, put each file shell-quoted where %F stands and split the
// command as a shell would.
pid_t
RunFileManagerAction(const std::string& action, const Selection& selection,
	const std::string& socket)
{
	std::string profiles = KeyFileString(action, "Desktop Entry", "Profiles");
	std::string profile = "X-Action-Profile " + profiles.substr(0, profiles.find(';'));
	EXPECT_EQ("Action", KeyFileString(action, "Desktop Entry", "Type"));
	EXPECT_EQ("all/all;", KeyFileString(action, profile.c_str(), "MimeTypes"));
	std::string command = KeyFileString(action, profile.c_str(), "Exec");
	return Spawn(ParseCommandLine(SubstituteQuotedFiles(command, selection, Quoting::kShell)),
		socket);
}


// The menu entry, chosen under "Open With" or from the menu, goes through
// GIO, as every GLib-based desktop launches it.
pid_t
OpenWithDesktopEntry(const std::string& entry, const Selection& selection,
	const std::string& socket)
{
	GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
	if (info == nullptr) {
		ADD_FAILURE() << "GIO cannot read " << entry;
		return -1;
	}
	GAppLaunchContext* context = g_app_launch_context_new();
	g_app_launch_context_setenv(context, kSocketVariable, socket.c_str());
	GList* uris = nullptr;
	for (const std::string& path : selection.paths) {
		GFile* file = g_file_new_for_path(path.c_str());
		uris = g_list_append(uris, g_file_get_uri(file));
		g_object_unref(file);
	}

	pid_t pid = -1;
	GError* error = nullptr;
	gboolean launched = g_desktop_app_info_launch_uris_as_manager(info, uris, context,
		G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
		[](GDesktopAppInfo*, GPid started, gpointer data) {
			*static_cast<pid_t*>(data) = started;
		}, &pid, &error);
	if (!launched) {
		ADD_FAILURE() << "GIO cannot launch " << entry << ": " << error->message;
		g_error_free(error);
	}
	g_list_free_full(uris, g_free);
	g_object_unref(context);
	g_object_unref(info);
	return pid;
}


struct Integration {
	const char* name;
	const char* installedFile;	// under the prefix
	std::function<pid_t(const std::string&, const Selection&, const std::string&)> run;
};

void
PrintTo(const Integration& integration, std::ostream* out)
{
	*out << integration.name;
}

const Integration kIntegrations[] = {
	{"Nautilus", "share/tandrel/integrations/Look up with Tandrel (Nautilus)", RunScript},
	{"Caja", "share/tandrel/integrations/Look up with Tandrel (Caja)", RunScript},
	{"Dolphin", "share/kio/servicemenus/tandrel-dolphin.desktop", RunDolphinAction},
	{"Nemo", "share/nemo/actions/tandrel.nemo_action", RunNemoAction},
	{"Thunar", "share/tandrel/integrations/thunar-uca.xml", RunThunarAction},
	{"Pcmanfm", "share/file-manager/actions/tandrel.desktop", RunFileManagerAction},
	{"OpenWith", "share/applications/Tandrel.desktop", OpenWithDesktopEntry},
};


class InstalledTest : public testing::Test {
protected:
	void SetUp() override
	{
		fPrefix = InstalledPrefix();
		ASSERT_FALSE(fPrefix.empty()) << "nothing installed in " TANDREL_INSTALL_TEST_DIR;
		ASSERT_NE(std::string::npos, fPrefix.find(" $HOME \"q\" `b`")) << fPrefix;
	}

	std::string Installed(const char* relative) const
	{
		return fPrefix + "/" + relative;
	}

	TestHome fHome;
	std::string fPrefix;
};


class IntegrationTest : public InstalledTest,
	public testing::WithParamInterface<Integration> {
};


TEST_P(IntegrationTest, OpensTheWindowOnTheSelectedFiles)
{
	WriteSettings(fHome);
	const Selection selection = MakeSelection(fHome, "Sélection à voir");
	LaunchedProgram program(fHome.Root() + "/socket");

	pid_t pid = GetParam().run(Installed(GetParam().installedFile), selection,
		program.SocketPath());
	ASSERT_TRUE(program.Adopt(pid)) << "the program did not come up";
	const int window = program.WaitForWindow(kWindowTitle);
	ASSERT_GE(window, 0) << "no window \"" << kWindowTitle << "\"";
	EXPECT_EQ(selection.labels, ButtonLabels(program.Tree(window)));

	// Closing the last window ends the program, which may take the
	// connection with it before the reply is written.
	json closed = program.Request({{"op", "close"}, {"window", window}});
	EXPECT_TRUE(closed.value("ok", false) || closed.value("closed", false)) << closed.dump();
	EXPECT_EQ(0, program.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(FileManagers, IntegrationTest, testing::ValuesIn(kIntegrations),
	[](const testing::TestParamInfo<Integration>& info) { return info.param.name; });


// Each file manager's second action, "Show attributes with Tandrel".
const Integration kAttributesIntegrations[] = {
	{"Nautilus", "share/tandrel/integrations/Show attributes with Tandrel (Nautilus)",
		RunScript},
	{"Caja", "share/tandrel/integrations/Show attributes with Tandrel (Caja)", RunScript},
	{"Dolphin", "share/kio/servicemenus/tandrel-dolphin.desktop",
		RunDolphinAttributesAction},
	{"Nemo", "share/nemo/actions/tandrel-attributes.nemo_action", RunNemoAction},
	{"Thunar", "share/tandrel/integrations/thunar-attributes-uca.xml", RunThunarAction},
	{"Pcmanfm", "share/file-manager/actions/tandrel-attributes.desktop",
		RunFileManagerAction},
};

// The texts of the views of that name, depth first.
void
CollectTexts(const json& view, const std::string& name, std::vector<std::string>& texts)
{
	if (view.value("name", "") == name)
		texts.push_back(view.value("text", ""));
	for (const json& child : view.value("children", json::array()))
		CollectTexts(child, name, texts);
}


class AttributesIntegrationTest : public InstalledTest,
	public testing::WithParamInterface<Integration> {
};


// The window lists each file's artist, and the installed catalogue's
// entries for it.
TEST_P(AttributesIntegrationTest, ShowsTheSelectedFilesAttributes)
{
	const Selection selection = MakeSelection(fHome, "Sélection à voir");
	LaunchedProgram program(fHome.Root() + "/socket");

	pid_t pid = GetParam().run(Installed(GetParam().installedFile), selection,
		program.SocketPath());
	ASSERT_TRUE(program.Adopt(pid)) << "the program did not come up";
	const int window = program.WaitForWindow("TandrelAttributes");
	ASSERT_GE(window, 0) << "no window \"TandrelAttributes\"";
	const json tree = program.Tree(window);
	std::vector<std::string> values;
	CollectTexts(tree, "attributeValue", values);
	std::vector<std::string> offered;
	CollectTexts(tree, "catalogueEntry", offered);
	std::vector<std::string> artists;
	for (const std::string& label : selection.labels)
		artists.push_back(label.substr(strlen("Artist: ")));
	EXPECT_EQ(artists, values);
	ASSERT_FALSE(artists.empty());
	EXPECT_NE(offered.end(), std::find(offered.begin(), offered.end(),
		"Wikipedia: " + artists.back())) << testing::PrintToString(offered);

	json closed = program.Request({{"op", "close"}, {"window", window}});
	EXPECT_TRUE(closed.value("ok", false) || closed.value("closed", false)) << closed.dump();
	EXPECT_EQ(0, program.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(FileManagers, AttributesIntegrationTest,
	testing::ValuesIn(kAttributesIntegrations),
	[](const testing::TestParamInfo<Integration>& info) { return info.param.name; });


// The scripts get the names as they are in the folder on show, so a file's
// name may look like an option of the program: each is a file all the same.
struct Script {
	const char* name;
	const char* installedFile;	// under the prefix
	bool attributes;			// the second action
};

void
PrintTo(const Script& script, std::ostream* out)
{
	*out << script.name;
}

const Script kScripts[] = {
	{"Nautilus", "share/tandrel/integrations/Look up with Tandrel (Nautilus)", false},
	{"Caja", "share/tandrel/integrations/Look up with Tandrel (Caja)", false},
	{"NautilusAttributes",
		"share/tandrel/integrations/Show attributes with Tandrel (Nautilus)", true},
	{"CajaAttributes", "share/tandrel/integrations/Show attributes with Tandrel (Caja)",
		true},
};

class ScriptTest : public InstalledTest, public testing::WithParamInterface<Script> {
};


TEST_P(ScriptTest, NamesThatLookLikeOptionsAreFiles)
{
	WriteSettings(fHome);
	const std::vector<std::vector<SelectedFile>> selections = {
		{{"--help", "Help"}},
		{{"--version", "Version"}},
		{{"--attributes", "Attributes"}, {"-x.txt", "Minus"}},
	};
	int number = 0;
	for (const std::vector<SelectedFile>& files : selections) {
		const Selection selection = MakeSelection(fHome,
			"selection " + std::to_string(++number), files);
		SCOPED_TRACE(selection.names.front());
		LaunchedProgram program(fHome.Root() + "/socket");
		ASSERT_TRUE(program.Adopt(RunScript(Installed(GetParam().installedFile), selection,
			program.SocketPath()))) << "the program did not come up";
		const int window = program.WaitForWindow(GetParam().attributes
			? "TandrelAttributes" : kWindowTitle);
		ASSERT_GE(window, 0) << "no window";
		const json tree = program.Tree(window);
		if (GetParam().attributes) {
			std::vector<std::string> values;
			CollectTexts(tree, "attributeValue", values);
			std::vector<std::string> artists;
			for (const SelectedFile& file : files)
				artists.push_back(file.artist);
			EXPECT_EQ(artists, values);
		} else
			EXPECT_EQ(selection.labels, ButtonLabels(tree));
		json closed = program.Request({{"op", "close"}, {"window", window}});
		EXPECT_TRUE(closed.value("ok", false) || closed.value("closed", false))
			<< closed.dump();
		EXPECT_EQ(0, program.WaitForExit());
	}
}

INSTANTIATE_TEST_SUITE_P(FileManagers, ScriptTest, testing::ValuesIn(kScripts),
	[](const testing::TestParamInfo<Script>& info) { return info.param.name; });


TEST_F(InstalledTest, DesktopEntriesPassTheValidator)
{
	const char* entries[] = {
		"share/applications/Tandrel.desktop",
		"share/kio/servicemenus/tandrel-dolphin.desktop",
	};
	const std::string output = fHome.Root() + "/validator.log";
	for (const char* entry : entries) {
		SCOPED_TRACE(entry);
		EXPECT_EQ(0, RunProgram({"desktop-file-validate", Installed(entry)}, {{}, "", output}));
		// Warnings and hints count too.
		EXPECT_EQ("", ReadFile(output));
	}
}


// Whether a view of that name is in the tree.
bool
HasView(const json& view, const std::string& name)
{
	if (view.value("name", "") == name)
		return true;
	for (const json& child : view.value("children", json::array())) {
		if (HasView(child, name))
			return true;
	}
	return false;
}


// Run from the desktop's menu, with no files, the window opens on its
// entry editor instead of a dead end.
TEST_F(InstalledTest, MenuEntryWithoutFilesOpensTheEditor)
{
	WriteSettings(fHome);
	LaunchedProgram program(fHome.Root() + "/socket");
	pid_t pid = OpenWithDesktopEntry(Installed("share/applications/Tandrel.desktop"),
		Selection(), program.SocketPath());
	ASSERT_TRUE(program.Adopt(pid)) << "the program did not come up";
	const int window = program.WaitForWindow(kWindowTitle);
	ASSERT_GE(window, 0) << "no window \"" << kWindowTitle << "\"";
	const json tree = program.Tree(window);
	EXPECT_TRUE(HasView(tree, "lfMF")) << tree.dump();
	EXPECT_TRUE(ButtonLabels(tree).empty());
	program.Request({{"op", "close"}, {"window", window}});
	EXPECT_EQ(0, program.WaitForExit());
}


// What gio mime answers for a type, with only the given data folders.
std::string
GioMime(const std::string& type, const std::string& dataDirs, const TestHome& home)
{
	const std::string output = home.Root() + "/gio-mime.log";
	RunProgram({"gio", "mime", type}, {{{"XDG_DATA_DIRS", dataDirs},
		{"XDG_DATA_HOME", home.DataHome()}, {"XDG_CONFIG_DIRS", home.Root() + "/no-config"},
		{"XDG_CURRENT_DESKTOP", ""}, {"LC_ALL", "C.UTF-8"}}, "", output});
	return ReadFile(output);
}


// Installing Tandrel must not change what opens any file by default: no
// installed desktop entry may claim a type, so that neither alone nor
// beside a player or an editor it becomes the opener of anything.
TEST_F(InstalledTest, InstallingChangesNoDefaultOpener)
{
	// A copy: the caches written here stay out of the installed tree.
	const std::string share = fHome.Scratch() + "/installed";
	fs::create_directories(share);
	fs::copy(Installed("share/applications"), share + "/applications");
	const std::string others = fHome.Scratch() + "/others";
	ASSERT_TRUE(testing_support::WriteFile(others + "/applications/player.desktop",
		"[Desktop Entry]\nType=Application\nName=Player\nExec=true %F\n"
		"MimeType=audio/mpeg;audio/flac;audio/ogg;\n"));
	ASSERT_TRUE(testing_support::WriteFile(others + "/applications/editor.desktop",
		"[Desktop Entry]\nType=Application\nName=Editor\nExec=true %F\n"
		"MimeType=text/plain;application/x-desktop;\n"));
	// As dpkg's trigger and update-desktop-database after an install do.
	for (const std::string& folder : {share + "/applications", others + "/applications"})
		ASSERT_EQ(0, RunProgram({"update-desktop-database", folder}));

	const char* types[] = {"text/plain", "inode/directory", "application/octet-stream",
		"application/x-desktop", "application/x-mswinurl", "audio/mpeg", "audio/flac",
		"audio/ogg", "audio/mp4"};
	for (const char* type : types) {
		SCOPED_TRACE(type);
		const std::string alone = GioMime(type, share, fHome);
		EXPECT_NE(std::string::npos, alone.find("No default applications")) << alone;
		EXPECT_EQ(std::string::npos, alone.find("Tandrel")) << alone;
		EXPECT_EQ(std::string::npos, alone.find("tandrel")) << alone;

		const std::string beside = GioMime(type, share + ":" + others, fHome);
		EXPECT_EQ(std::string::npos, beside.find("Tandrel")) << beside;
		EXPECT_EQ(std::string::npos, beside.find("tandrel")) << beside;
	}
	EXPECT_NE(std::string::npos, GioMime("audio/mpeg", share + ":" + others, fHome)
		.find("Default application for “audio/mpeg”: player.desktop"));
	EXPECT_NE(std::string::npos, GioMime("text/plain", share + ":" + others, fHome)
		.find("Default application for “text/plain”: editor.desktop"));
}


// The command-line programs tell how to use them and which release they
// are, and exit 0; the usage names the program and its options.
TEST_F(InstalledTest, ProgramsAnswerHelpAndVersion)
{
	for (const char* program : {"tandrel-lookup", "tandrel-attributes", "tracker-addon"}) {
		SCOPED_TRACE(program);
		const std::string path = Installed((std::string("bin/") + program).c_str());
		const std::string output = fHome.Root() + "/output";
		ASSERT_EQ(0, RunProgram({path, "--help"}, {{}, "", output}));
		const std::string usage = ReadFile(output);
		EXPECT_EQ(0u, usage.find(std::string("Usage: ") + program)) << usage;
		EXPECT_NE(std::string::npos, usage.find("--version")) << usage;
		ASSERT_EQ(0, RunProgram({path, "--version"}, {{}, "", output}));
		EXPECT_EQ(std::string(program) + " (Tandrel) 0.85\n", ReadFile(output));
	}
}


// Started with no display, no window can tell why: the reason goes to
// stderr and, over the session bus, to the desktop's notifications
// (notify-send's), here a server of the test's own on a bus of its own.
TEST_F(InstalledTest, WithoutADisplayTheReasonIsNotified)
{
	const std::string notices = fHome.Root() + "/notices.log";
	const std::string output = fHome.Root() + "/lookup.log";
	// The program runs once the server owns its name on the bus; the
	// timeout only bounds a server that never comes up.
	const char* script = "\"$1\" \"$2\" & server=$!;"
		" gdbus wait --session --timeout 60 org.freedesktop.Notifications"
		" || { kill $server; exit 2; }; \"$3\"; status=$?; kill $server; exit $status";
	EXPECT_EQ(1, RunProgram({"dbus-run-session", "--", "sh", "-c", script, "sh",
		TANDREL_NOTIFICATION_SERVER, notices, Installed("bin/tandrel-lookup")},
		{{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}, "", output}));
	EXPECT_NE(std::string::npos, ReadFile(output).find("tandrel: no display available"))
		<< ReadFile(output);
	EXPECT_EQ("Tandrel cannot open its window|no display available (set DISPLAY or "
		"WAYLAND_DISPLAY, or run under a virtual X server such as Xvfb)\n", ReadFile(notices));
}


// Without a session bus the reason goes to stderr only; a platform that Qt
// has no plugin for is named as what is missing.
TEST_F(InstalledTest, DisplayFailuresSayWhatIsMissing)
{
	// A notify-send that would leave a mark, first in the path.
	const std::string bin = fHome.Scratch() + "/bin";
	const std::string mark = fHome.Root() + "/notified";
	ASSERT_TRUE(testing_support::WriteFile(bin + "/notify-send",
		"#!/bin/sh\ntouch \"" + mark + "\"\n"));
	fs::permissions(bin + "/notify-send", fs::perms::owner_all);
	const std::string path = bin + ":" + getenv("PATH");
	const std::string runtime = fHome.Scratch() + "/runtime";
	fs::create_directories(runtime);

	struct Case {
		const char*	platform;
		const char*	wayland;
		const char*	said;
		const char*	notSaid;
	};
	const Case cases[] = {
		{"", "", "tandrel: no display available (set DISPLAY or WAYLAND_DISPLAY", nullptr},
		{"no-such-platform", "", "The Qt platform plugin \"no-such-platform\" is not installed.",
			"set DISPLAY"},
		{"wayland", "no-such-compositor", "No display answers at what the environment names"
			" (QT_QPA_PLATFORM=wayland, WAYLAND_DISPLAY=no-such-compositor).", "set DISPLAY"},
	};
	for (const Case& each : cases) {
		SCOPED_TRACE(each.platform);
		const std::string output = fHome.Root() + "/lookup.log";
		EXPECT_EQ(1, RunProgram({Installed("bin/tandrel-lookup")}, {{{"DISPLAY", ""},
			{"WAYLAND_DISPLAY", each.wayland}, {"QT_QPA_PLATFORM", each.platform},
			{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", runtime},
			{"PATH", path}}, "", output}));
		const std::string said = ReadFile(output);
		EXPECT_NE(std::string::npos, said.find(each.said)) << said;
		if (each.notSaid != nullptr) {
			EXPECT_EQ(std::string::npos, said.find(each.notSaid)) << said;
		}
	}
	EXPECT_FALSE(fs::exists(mark)) << "notified without a session bus";
}


// What a screen reader sees (AT-SPI) of the window run on files, and run
// with none: one line "depth role|name" per accessible object.
std::string
AccessibleTree(const std::string& lookup, const std::vector<std::string>& files,
	const TestHome& home)
{
	const std::string tree = home.Root() + "/accessible.txt";
	std::vector<std::string> argv = {"dbus-run-session", "--", "xvfb-run", "-a",
		"/usr/bin/python3", TANDREL_ATSPI_TREE, tree, lookup};
	argv.insert(argv.end(), files.begin(), files.end());
	EXPECT_EQ(0, RunProgram(argv, {{}, "", home.Root() + "/accessible.log"}))
		<< ReadFile(home.Root() + "/accessible.log");
	return ReadFile(tree);
}


// The window is a frame; its status line and the file header lines are
// labels named by their text; the editor's fields are named by their labels.
TEST_F(InstalledTest, ScreenReadersReachTheWindowsTexts)
{
	WriteSettings(fHome);
	const Selection selection = MakeSelection(fHome, "selection");
	const std::string lookup = Installed("bin/tandrel-lookup");

	const std::string scanned = AccessibleTree(lookup, selection.paths, fHome);
	EXPECT_EQ(0u, scanned.find("0 frame|TandrelOptions\n")) << scanned;
	EXPECT_NE(std::string::npos, scanned.find(" label| [Sum:3] {1}\n")) << scanned;
	for (const std::string& path : selection.paths)
		EXPECT_NE(std::string::npos, scanned.find(" label|" + path + "\n")) << scanned;
	for (const std::string& label : selection.labels)
		EXPECT_NE(std::string::npos, scanned.find(" push button|" + label + "\n")) << scanned;

	const std::string editor = AccessibleTree(lookup, {}, fHome);
	EXPECT_NE(std::string::npos, editor.find(" label|...No files selected...\n")) << editor;
	for (const char* field : {"Attr:", "Title:", "FStr: "})
		EXPECT_NE(std::string::npos, editor.find(std::string(" text|") + field + "\n")) << editor;
}


// The window names the menu entry it belongs to (Tandrel.desktop), so that
// docks and task bars show its name and icon: as its class on X11 (with the
// icon drawn from the installed theme), as its application id on Wayland.
TEST_F(InstalledTest, WindowCarriesTheMenuEntrysIdentity)
{
	WriteSettings(fHome);
	const Selection selection = MakeSelection(fHome, "selection");
	const std::string lookup = Installed("bin/tandrel-lookup");
	const std::string dataDirs = Installed("share") + ":/usr/share";
	const std::string log = fHome.Root() + "/identity.log";

	const char* x11 = "\"$1\" \"$2\" & program=$!; for i in $(seq 100); do"
		" id=$(xwininfo -root -tree | grep '\"TandrelOptions\"' | awk '{print $1}' | head -1);"
		" [ -n \"$id\" ] && break; sleep 0.2; done; for i in $(seq 50); do"
		" xprop -id \"$id\" _NET_WM_ICON | grep -q Icon && break; sleep 0.1; done;"
		" xprop -id \"$id\" WM_CLASS _NET_WM_ICON | head -2; kill $program; wait";
	EXPECT_EQ(0, RunProgram({"xvfb-run", "-a", "sh", "-c", x11, "sh", lookup,
		selection.paths[0]}, {{{"XDG_DATA_DIRS", dataDirs}, {"QT_QPA_PLATFORM", "xcb"}}, "",
		log}));
	const std::string x11Said = ReadFile(log);
	EXPECT_NE(std::string::npos, x11Said.find("WM_CLASS(STRING) = \"tandrel\", \"Tandrel\"\n"))
		<< x11Said;
	EXPECT_NE(std::string::npos, x11Said.find("_NET_WM_ICON(CARDINAL) = \tIcon (")) << x11Said;

	// A compositor of the test's own; the program's side of the protocol
	// says what it asked for.
	const std::string runtime = fHome.Root() + "/runtime";
	fs::create_directories(runtime);
	fs::permissions(runtime, fs::perms::owner_all);
	const std::string requests = fHome.Root() + "/wayland.log";
	const char* wayland = "weston --backend=headless-backend.so --socket=tandrel-test"
		" --idle-time=0 & compositor=$!; for i in $(seq 100); do"
		" [ -S \"$XDG_RUNTIME_DIR/tandrel-test\" ] && break; sleep 0.1; done;"
		" WAYLAND_DISPLAY=tandrel-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1"
		" \"$1\" \"$2\" 2> \"$3\" & program=$!; for i in $(seq 150); do"
		" grep -q set_app_id \"$3\" && break; sleep 0.1; done;"
		" kill $program $compositor; wait";
	EXPECT_EQ(0, RunProgram({"sh", "-c", wayland, "sh", lookup, selection.paths[0], requests},
		{{{"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", ""}}, "", log})) << ReadFile(log);
	const std::string asked = ReadFile(requests);
	EXPECT_NE(std::string::npos, asked.find("set_app_id(\"Tandrel\")")) << ReadFile(log);
	EXPECT_NE(std::string::npos, asked.find("set_title(\"TandrelOptions\")"));
}


// Away from the host and the image it says what it misses, and runs nothing.
TEST_F(InstalledTest, LookupWithoutItsHostAndImageSaysSo)
{
	const std::string lonely = fHome.Scratch() + "/bin/tandrel-lookup";
	fs::create_directories(fHome.Scratch() + "/bin");
	fs::copy_file(Installed("bin/tandrel-lookup"), lonely);
	const std::string output = fHome.Root() + "/lookup.log";
	EXPECT_EQ(2, RunProgram({lonely, "/"}, {{}, "", output}));
	EXPECT_NE(std::string::npos, ReadFile(output).find("cannot find tracker-addon"))
		<< ReadFile(output);
	EXPECT_EQ(2, RunProgram({lonely, "--attributes", "/"}, {{}, "", output}));
	EXPECT_NE(std::string::npos, ReadFile(output).find("cannot find tandrel-attributes"))
		<< ReadFile(output);
}


// Given no file, the attributes window has nothing to show: it says how to
// use it.
TEST_F(InstalledTest, AttributesWithoutFilesGiveTheUsage)
{
	const std::string output = fHome.Root() + "/attributes.log";
	EXPECT_EQ(2, RunProgram({Installed("bin/tandrel-attributes")}, {{}, "", output}));
	EXPECT_EQ(0u, ReadFile(output).find("Usage: tandrel-attributes FILE...")) << ReadFile(output);
}


// In the build tree the image lies in add-ons/ beside bin/.
TEST(BuildTreeLookupTest, OpensTheWindowOnTheSelectedFiles)
{
	TestHome home;
	WriteSettings(home);
	const Selection selection = MakeSelection(home, "selection");
	std::vector<std::string> argv = {TANDREL_BUILD_LOOKUP};
	argv.insert(argv.end(), selection.paths.begin(), selection.paths.end());
	std::unique_ptr<ScriptClient> client = ScriptClient::Launch(argv);
	ASSERT_NE(nullptr, client);
	const int window = client->WaitForWindow(kWindowTitle);
	ASSERT_GE(window, 0);
	ASSERT_TRUE(client->Idle().value("ok", false));
	EXPECT_EQ(selection.labels, ButtonLabels(client->Tree(window).value("root", json())));
	client->Close(window);
	EXPECT_EQ(0, client->WaitForExit());
}

} // namespace

} // namespace integration_test
