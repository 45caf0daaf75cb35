// The addresses that buttons open, end to end through the recording
// browser: the default entries on the values real music libraries hold,
// entries that name several attributes of a file, and the preview.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd.h"
#include "ProgramRunner.h"

namespace tandrel_test {
namespace {

using testing_support::WaitForBrowserLaunches;

// A value, and what it becomes in an address whose spaces turn into "_"
// and into "+".
struct ValueCase {
	const char*	value;
	const char*	underbar;
	const char*	plus;
};

const ValueCase kValues[] = {
	{"Simon & Garfunkel", "Simon_%26_Garfunkel", "Simon+%26+Garfunkel"},
	{"C++ #1 100%", "C%2B%2B_%231_100%25", "C%2B%2B+%231+100%25"},
	{"AC/DC", "AC/DC", "AC/DC"},
	{"Who?", "Who%3F", "Who%3F"},
	{"Sigur R\xc3\xb3s", "Sigur_R\xc3\xb3s", "Sigur+R\xc3\xb3s"},
	{"\xe6\x9d\xb1\xe4\xba\xac\xe4\xba\x8b\xe5\xa4\x89",
		"\xe6\x9d\xb1\xe4\xba\xac\xe4\xba\x8b\xe5\xa4\x89",
		"\xe6\x9d\xb1\xe4\xba\xac\xe4\xba\x8b\xe5\xa4\x89"},
	{"a+b", "a%2Bb", "a%2Bb"},
	{"100%", "100%25", "100%25"},
	// A value is text, not an address.
	{"50%25", "50%2525", "50%2525"},
	{"Live $DATA$ Tour", "Live_$DATA$_Tour", "Live+$DATA$+Tour"},
};

// The default entries that a song with an artist and a title offers, in
// their order: the address around the value, and the label's start.
struct SongEntry {
	const char*	before;
	const char*	after;
	bool		underbar;
	const char*	label;
};

const SongEntry kSongEntries[] = {
	{"http://de.wikipedia.org/wiki/", "", true, "(de) Wikipedia: "},
	{"http://www.ultimate-guitar.com/search.php?s=", "&w=songs", false,
		"(de) Git.Tabs : "},
	{"http://www.songtexte.com/search?q=", "&c=songs", false, "Lyrics : "},
	{"http://www.amazon.de/s/ref=nb_ss?__mk_de_DE=%C5M%C5Z%D5%D1"
		"&url=search-alias%3Dpopular&field-keywords=", "&x=0&y=0", false,
		"Amazon: "},
	{"http://www.youtube.com/results?search_query=", "&search_type=&aq=f",
		false, "YouTube: "},
	{"http://www.yasni.de/?name=", "&sh", false, "YASNI: "},
};

const char* const kBookmark = "http://x/?a=1&b=2#f";


// The table of the README's section on addresses: each row's entry and
// what it opens, an address in backquotes or a text that says why nothing.
struct ReadmeRow {
	std::string	entry;
	std::string	opens;
	bool		isAddress;
};

std::vector<ReadmeRow>
ReadmeAddressTable()
{
	const std::string readme = testing_support::ReadFile(TANDREL_README);
	const size_t start = readme.find("\n## The addresses it opens\n");
	const size_t end = readme.find("\n## ", start + 1);
	std::istringstream section(readme.substr(start == std::string::npos
		? readme.size() : start, end - start));
	std::vector<ReadmeRow> rows;
	std::string line;
	while (std::getline(section, line)) {
		const size_t parting = line.find(" | ");
		if (line.rfind("| ", 0) != 0 || line.size() < 4
			|| line.compare(line.size() - 2, 2, " |") != 0
			|| parting == std::string::npos || line == "| entry | opens |")
			continue;
		ReadmeRow row;
		row.entry = line.substr(2, parting - 2);
		row.opens = line.substr(parting + 3, line.size() - 2 - parting - 3);
		row.isAddress = row.opens.size() > 2 && row.opens.front() == '`'
			&& row.opens.back() == '`';
		if (row.isAddress)
			row.opens = row.opens.substr(1, row.opens.size() - 2);
		rows.push_back(row);
	}
	return rows;
}


class AddressTest : public EndToEndTest {
protected:
	// Lets the first run install the default entries, as a user's does;
	// then the window stays open after a press, and shows the preview of
	// what it sends or not.
	void InstallDefaults(bool preview)
	{
		std::unique_ptr<ScriptClient> first = RunAddOn({});
		ASSERT_NE(nullptr, first);
		ASSERT_EQ("Settingsfile installed\n Try again..", DismissAlert(*first));
		ASSERT_EQ(0, first->WaitForExit());
		WritePreferences(false, preview);
	}

	std::string MakeSong(const std::string& name, const std::string& artist,
		const std::string& title)
	{
		const std::string song = MakeFile(name);
		SetString(song, "Audio:Artist", artist);
		SetString(song, "Audio:Title", title);
		return song;
	}

	// Presses every button in turn, each once the launch before it was
	// recorded, and gives what the browser received.
	std::vector<std::string> PressEach(ScriptClient& client, size_t count)
	{
		std::vector<std::string> opened;
		for (size_t i = 0; i < count; i++) {
			json reply = client.Click(fWindow, "anyB", i);
			EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
			if (!WaitForBrowserLaunches(fBrowserLog, i + 1, 20000)) {
				ADD_FAILURE() << "button " << i << " opened nothing";
				break;
			}
			const std::vector<std::string> launch = Launches().back();
			opened.push_back(launch.size() == 1 ? launch[0] : "(arguments: "
				+ std::to_string(launch.size()) + ")");
		}
		return opened;
	}

	// Opens the window on files: its buttons show the labels (the values
	// as they are), their tooltips tell the addresses, and pressed in turn
	// they open them.
	void ExpectButtonsOpen(const std::vector<std::string>& files,
		const std::vector<std::string>& labels,
		const std::vector<std::string>& addresses)
	{
		std::unique_ptr<ScriptClient> client = OpenWindow(files);
		ASSERT_NE(nullptr, client);
		std::vector<std::string> shown;
		std::vector<std::string> tips;
		for (const View& button : Views(Tree(*client), "anyB")) {
			shown.push_back(button.Field("label"));
			tips.push_back(button.Field("tooltip"));
		}
		ASSERT_EQ(labels, shown);
		EXPECT_EQ(addresses, tips);
		EXPECT_EQ(addresses, PressEach(*client, addresses.size()));
	}
};


TEST_P(AddressTest, DefaultEntriesOpenTheValueItself)
{
	InstallDefaults(false);
	std::vector<std::string> files;
	std::vector<std::string> addresses;
	std::vector<std::string> labels;
	for (const ValueCase& test : kValues) {
		files.push_back(MakeSong("song-" + std::to_string(files.size()),
			test.value, test.value));
		for (const SongEntry& entry : kSongEntries) {
			addresses.push_back(std::string(entry.before)
				+ (entry.underbar ? test.underbar : test.plus) + entry.after);
			labels.push_back(std::string(entry.label) + test.value);
		}
	}
	files.push_back(MakeFile("bookmark"));
	SetString(files.back(), "META:url", kBookmark);
	addresses.push_back(kBookmark);
	labels.push_back(std::string("open Url: ") + kBookmark);

	ExpectButtonsOpen(files, labels, addresses);
}


TEST_P(AddressTest, EntriesNameOtherAttributesOfTheFile)
{
	WritePreferences(false, false);
	WriteConfig({
		{0, 1, "Lyrics: ${Audio:Artist} - $DATA$", "Audio:Title", 1,
			"http://l.example/search?q=${Audio:Artist}+$DATA$&c=songs"},
		{0, 1, "${Audio:Album} by ${Audio:Artist}", "Audio:Title", 2,
			"http://a.example/${Audio:Album}/$DATA$"},
		{0, 1, "open $DATA$", "META:url", 0, "$DATA$&by=${Audio:Artist}"},
		{0, 1, "Plain ${Audio:Artist", "Audio:Title", 0,
			"http://p.example/${Audio:Artist?q=$DATA$"},
	});
	const std::string full = MakeSong("full", "Simon & Garfunkel",
		"Mrs. Robinson?");
	SetString(full, "Audio:Album", "The Graduate (1968)");
	SetString(full, "META:url", "http://x.example/?id=1");
	const std::string noAlbum = MakeSong("no-album", "AC/DC", "T.N.T");
	const std::string titleOnly = MakeFile("title-only");
	SetString(titleOnly, "Audio:Title", "Alone");

	std::unique_ptr<ScriptClient> client = OpenWindow({full, noAlbum,
		titleOnly});
	ASSERT_NE(nullptr, client);
	std::vector<std::string> labels;
	for (const View& button : Views(Tree(*client), "anyB"))
		labels.push_back(button.Field("label"));
	// An entry offers nothing for a file that lacks one of its attributes;
	// "${" without its "}" is text.
	const std::vector<std::string> expectedLabels = {
		"Lyrics: Simon & Garfunkel - Mrs. Robinson?",
		"The Graduate (1968) by Simon & Garfunkel",
		"open http://x.example/?id=1",
		"Plain ${Audio:Artist",
		"Lyrics: AC/DC - T.N.T",
		"Plain ${Audio:Artist",
		"Plain ${Audio:Artist",
	};
	ASSERT_EQ(expectedLabels, labels);
	EXPECT_EQ((std::vector<std::string>{
		"http://l.example/search?q=Simon+%26+Garfunkel+Mrs.+Robinson%3F&c=songs",
		"http://a.example/The_Graduate_(1968)/Mrs._Robinson%3F",
		"http://x.example/?id=1&by=Simon & Garfunkel",
		"http://p.example/${Audio:Artist?q=Mrs. Robinson%3F",
		"http://l.example/search?q=AC/DC+T.N.T&c=songs",
		"http://p.example/${Audio:Artist?q=T.N.T",
		"http://p.example/${Audio:Artist?q=Alone",
	}), PressEach(*client, expectedLabels.size()));
}


TEST_P(AddressTest, ButtonTooltipsTellWhatOpens)
{
	WritePreferences(false, false);
	const std::string spoofed = "http://x.example/\u202efdp.exe?a=1";
	WriteConfig({
		{0, 1, "browser", "Test:value", 0, "http://x.example/?q=$DATA$"},
		{0, 1, "spoofed", "Test:value", 0, spoofed},
		{0, 0, "none", "Test:value", 0, "http://x.example/$DATA$"},
		{0, 2, "edit", "Test:value", 0, "http://x.example/$DATA$"},
		{0, 7, "other", "Test:value", 0, "http://x.example/$DATA$"},
		{0, 1, "dash", "Test:value", 0, " -$DATA$"},
		{0, 1, "empty", "Test:value", 0, ""},
	});
	const std::string file = MakeFile("file");
	SetString(file, "Test:value", "a&b");

	std::unique_ptr<ScriptClient> client = OpenWindow({file});
	ASSERT_NE(nullptr, client);
	std::vector<std::string> tips;
	for (const View& button : Views(Tree(*client), "anyB"))
		tips.push_back(button.Field("tooltip"));
	EXPECT_EQ((std::vector<std::string>{
		"http://x.example/?q=a%26b",
		spoofed,
		"Opens nothing: the entry's mode is \"None\", not \"Browser\".",
		"Opens nothing: the entry's mode is \"Edit\", not \"Browser\".",
		"Opens nothing: the entry's mode is 7, not \"Browser\".",
		"Opens nothing: an address that starts with \"-\" is refused.",
		"Opens the browser with an empty address.",
	}), tips);
	// The controls stay in what is sent; only the display names them.
	EXPECT_EQ((std::vector<std::string>{"http://x.example/?q=a%26b",
		spoofed}), PressEach(*client, 2));
	// The other views have none.
	for (const View& view : Views(Tree(*client))) {
		if (view.name != "anyB") {
			EXPECT_TRUE(view.data["tooltip"].is_null()) << view.name;
		}
	}
}


TEST_P(AddressTest, TemplatesTypedInTheEditorAreSavedAndUsed)
{
	WritePreferences(false, false);
	WriteConfig({{0, 1, "Wiki: $DATA$", "Audio:Title", 0, "a"}});
	const std::string label = "Tabs: ${Audio:Artist} - $DATA$";
	const std::string function
		= "http://t.example/?s=${Audio:Artist}&t=$DATA$";
	{
		std::unique_ptr<ScriptClient> editor = OpenWindow({});
		ASSERT_NE(nullptr, editor);
		ASSERT_TRUE(editor->Text(fWindow, "settLabelStr", label)
			.value("ok", false));
		ASSERT_TRUE(editor->Text(fWindow, "settFunkStr", function)
			.value("ok", false));
		std::vector<View> fields = Views(Tree(*editor), "settFunkStr");
		ASSERT_EQ(1u, fields.size());
		EXPECT_EQ(function, fields[0].Field("text"));
		ASSERT_TRUE(editor->Click(fWindow, "save").value("ok", false));
		editor->Close(fWindow);
		EXPECT_EQ(0, editor->WaitForExit());
	}
	EXPECT_EQ("; --  \n; --  \n[0],[1],[" + label + "],[Audio:Title],[0],["
		+ function + "] \n; --", testing_support::ReadFile(ConfigPath()));

	std::unique_ptr<ScriptClient> client = OpenWindow({MakeSong("song",
		"Simon & Garfunkel", "The Boxer")});
	ASSERT_NE(nullptr, client);
	std::vector<View> buttons = Views(Tree(*client), "anyB");
	ASSERT_EQ(1u, buttons.size());
	EXPECT_EQ("Tabs: Simon & Garfunkel - The Boxer", buttons[0].Field("label"));
	EXPECT_EQ(std::vector<std::string>{
		"http://t.example/?s=Simon %26 Garfunkel&t=The Boxer"},
		PressEach(*client, 1));
}


TEST_P(AddressTest, EditorTooltipsShowWhatTheShownEntryOpens)
{
	WritePreferences(false, false);
	WriteConfig({
		{1, 1, "Wiki: $DATA$", "Audio:Artist", 2,
			"http://w.example/wiki/$DATA$"},
		{1, 1, "Both: $DATA$", "Audio:Title", 1,
			"http://b.example/?t=$DATA$&a=${Audio:Album}"},
		{1, 0, "Off: $DATA$", "Audio:Title", 0, "http://o.example/$DATA$"},
		{1, 2, "Edit: $DATA$", "Audio:Title", 0, "http://e.example/$DATA$"},
		{1, 1, "Dash: $DATA$", "Audio:Title", 0, " -$DATA$"},
	});
	// Every entry is off, so nothing is offered and the editor shows.
	const std::string artist = MakeFile("artist");
	const std::string spoofed = "Simon & \u202eGarfunkel";
	SetString(artist, "Audio:Artist", spoofed);
	const std::string title = MakeFile("title");
	SetString(title, "Audio:Title", "Who? #1");
	const std::string album = MakeSong("album", "Simon & Garfunkel",
		"Mrs. Robinson");
	SetString(album, "Audio:Album", "The Graduate");
	std::unique_ptr<ScriptClient> client = OpenWindow({artist, title,
		album});
	ASSERT_NE(nullptr, client);

	auto tips = [&]() {
		json tree = Tree(*client);
		std::vector<View> function = Views(tree, "settFunkStr");
		std::vector<View> select = Views(tree, "lfMF");
		EXPECT_EQ(1u, function.size());
		EXPECT_EQ(1u, select.size());
		if (function.size() != 1 || select.size() != 1)
			return std::string("(missing)");
		EXPECT_EQ(function[0].Field("tooltip"), select[0].Field("tooltip"));
		return function[0].Field("tooltip");
	};
	// Real input, as the window system hands it to the display.
	auto send = [&](json request) {
		request["window"] = fWindow;
		json reply = client->Request(request);
		EXPECT_TRUE(reply.value("ok", false)) << request << " -> " << reply;
	};
	auto type = [&](const std::vector<const char*>& keys) {
		for (const char* key : keys)
			send({{"op", "key"}, {"keys", key}});
	};

	// The first file that carries the entry's attributes; the direction
	// control stays as it is (the display shows it by name).
	EXPECT_EQ("http://w.example/wiki/Simon_%26_\u202eGarfunkel", tips());

	// Only the third carries the title and the album.
	ASSERT_TRUE(client->Choose(fWindow, "lfMF", "     Both ")
		.value("ok", false));
	EXPECT_EQ("http://b.example/?t=Mrs.+Robinson&a=The+Graduate", tips());

	// Typed, before anything is stored: "${" without its "}" is text, so
	// the second file carries what the entry needs.
	send({{"op", "mouse"}, {"view", "settFunkStr"}});
	type({"End", "Backspace"});
	EXPECT_EQ("http://b.example/?t=Who%3F+%231&a=${Audio:Album", tips());
	for (int i = 0; i < 16; i++)
		type({"Backspace"});
	EXPECT_EQ("http://b.example/?t=Who%3F+%231", tips());
	type({"x"});
	EXPECT_EQ("http://b.example/?t=Who%3F+%231x", tips());

	// None does: the sample value fills every mark.
	send({{"op", "mouse"}, {"view", "settAttName"}});
	type({"Ctrl+A", "g"});
	EXPECT_EQ("http://b.example/?t=Examplex", tips());
	ASSERT_TRUE(client->Text(fWindow, "settFunkStr",
		"http://b.example/?t=$DATA$&y=${Audio:Year}", false)
		.value("ok", false));
	EXPECT_EQ("http://b.example/?t=Example&y=Example", tips());
	ASSERT_TRUE(client->Text(fWindow, "settFunkStr",
		"http://b.example/?t=$DATA$x").value("ok", false));
	ASSERT_TRUE(client->Text(fWindow, "settAttName", "Audio:Title")
		.value("ok", false));
	EXPECT_EQ("http://b.example/?t=Who%3F+%231x", tips());

	// Entries that open nothing say so.
	const std::pair<const char*, const char*> nothing[] = {
		{"     Off ",
			"Opens nothing: the entry's mode is \"None\", not \"Browser\"."},
		{"     Edit ",
			"Opens nothing: the entry's mode is \"Edit\", not \"Browser\"."},
		{"     Dash ",
			"Opens nothing: an address that starts with \"-\" is refused."},
	};
	for (const auto& [item, tip] : nothing) {
		ASSERT_TRUE(client->Choose(fWindow, "lfMF", item).value("ok", false))
			<< item;
		EXPECT_EQ(tip, tips()) << item;
	}
	EXPECT_TRUE(Launches().empty());
}


TEST_P(AddressTest, PreviewShowsWhatIsSent)
{
	InstallDefaults(true);
	std::unique_ptr<ScriptClient> client = OpenWindow({MakeSong("song",
		"Simon & Garfunkel", "C++ #1 100%")});
	ASSERT_NE(nullptr, client);
	const std::string lyrics
		= "http://www.songtexte.com/search?q=C%2B%2B+%231+100%25&c=songs";

	json reply = client->Click(fWindow, "anyB", 2);
	ASSERT_TRUE(reply.value("ok", false)) << reply.dump();
	if (!CurrentBuild().legacy) {
		EXPECT_EQ(testing_support::TestBrowserEntryPath(fHome) + " '" + lyrics
			+ "'", DismissAlert(*client));
	}
	ASSERT_TRUE(WaitForBrowserLaunches(fBrowserLog, 1, 20000));
	EXPECT_EQ(std::vector<std::vector<std::string>>{{lyrics}}, Launches());
}

// The README shows what each default entry opens for a sample song: the
// buttons' tooltips and what the browser receives, in the table's order,
// and a row for every entry.
TEST_P(AddressTest, ReadmeTellsWhatTheDefaultEntriesOpenForASample)
{
	const std::vector<ReadmeRow> rows = ReadmeAddressTable();
	std::vector<std::string> labels;
	std::vector<std::string> addresses;
	for (const ReadmeRow& row : rows) {
		if (row.isAddress) {
			labels.push_back(row.entry);
			addresses.push_back(row.opens);
		}
	}
	ASSERT_FALSE(addresses.empty()) << "no table in " << TANDREL_README;

	const std::string samples = fHome.Scratch() + "/samples";
	ASSERT_EQ(0, integration_test::RunProgram({TANDREL_MAKE_EXAMPLES,
		samples}));
	InstallDefaults(false);
	std::istringstream config(testing_support::ReadFile(ConfigPath()));
	size_t entries = 0;
	for (std::string line; std::getline(config, line);)
		entries += line.rfind("[", 0) == 0 ? 1 : 0;
	EXPECT_EQ(entries, rows.size());

	ExpectButtonsOpen({samples + "/queen-bohemian-rhapsody.mp3"}, labels,
		addresses);
}


INSTANTIATE_TEST_SUITE_P(Builds, AddressTest, testing::ValuesIn(kBuilds),
	BuildName);

} // namespace
} // namespace tandrel_test
