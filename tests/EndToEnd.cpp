#include "EndToEnd.h"

#include <sys/stat.h>

#include <cstring>

#include <Node.h>

namespace tandrel_test {

using testing_support::WriteFile;

const Build kBuilds[2] = {
	{"Tandrel", TANDREL_IMAGE, TANDREL_APPLICATION, false},
	{"Legacy", TANDREL_LEGACY_IMAGE, TANDREL_LEGACY_APPLICATION, true},
};


std::string
BuildName(const testing::TestParamInfo<Build>& info)
{
	return info.param.name;
}


void
PrintTo(const Build& build, std::ostream* out)
{
	*out << build.name;
}


std::string
ConfigText(const std::vector<Link>& links)
{
	std::string text = "; --  \n; --  \n";
	for (const Link& link : links) {
		// Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about
		// "[" + std::to_string(...) at -O3.
		text.append("[").append(std::to_string(link.inactive))
			.append("],[").append(std::to_string(link.emode))
			.append("],[").append(link.label)
			.append("],[").append(link.attName)
			.append("],[").append(std::to_string(link.replMode))
			.append("],[").append(link.funkStr).append("] \n");
	}
	return text + "; --";
}


std::string
View::Field(const char* field) const
{
	auto found = data.find(field);
	if (found == data.end() || !found->is_string())
		return "";
	return found->get<std::string>();
}


std::string
View::Shown() const
{
	std::string label = Field("label");
	return label.empty() ? Field("text") : label;
}


static void
CollectViews(const json& view, const std::string& name,
	std::vector<View>& views)
{
	if (name.empty() || view.value("name", "") == name) {
		const json& frame = view.at("frame");
		views.push_back({view.value("name", ""), view.value("class", ""),
			frame[0].get<float>(), frame[1].get<float>(),
			frame[2].get<float>(), frame[3].get<float>(), view});
	}
	if (view.contains("children")) {
		for (const json& child : view["children"])
			CollectViews(child, name, views);
	}
}


std::vector<View>
Views(const json& tree, const std::string& name)
{
	std::vector<View> views;
	CollectViews(tree, name, views);
	return views;
}


EndToEndTest::EndToEndTest()
	:
	fBrowserLog(fHome.Scratch() + "/browser.log")
{
	testing_support::RegisterTestBrowser(fHome, fBrowserLog);
}


std::string
EndToEndTest::ConfigPath() const
{
	return fHome.ConfigHome() + "/tandrel-conf";
}


std::string
EndToEndTest::PreferencesPath() const
{
	return fHome.ConfigHome() + "/tandrel-prefs";
}


void
EndToEndTest::WriteConfig(const std::vector<Link>& links)
{
	ASSERT_TRUE(WriteFile(ConfigPath(), ConfigText(links)));
}


static void
AppendSwitch(std::string& bytes, const char* text)
{
	const uint32 length = strlen(text);
	bytes.append(reinterpret_cast<const char*>(&length), 4);
	bytes += text;
}


void
EndToEndTest::WritePreferences(bool closeBySelection, bool preview)
{
	const float position[2] = {30.0f, 50.0f};
	std::string bytes(reinterpret_cast<const char*>(position), 8);
	bytes += std::string("\xea\xea\xe0\x00", 4);
	AppendSwitch(bytes, closeBySelection ? "Yes" : "No");
	if (!CurrentBuild().legacy)
		AppendSwitch(bytes, preview ? "Yes" : "No");
	ASSERT_TRUE(WriteFile(PreferencesPath(), bytes));
}


std::string
EndToEndTest::MakeFile(const std::string& name, const std::string& contents,
	mode_t mode)
{
	const std::string path = fHome.Scratch() + "/" + name;
	EXPECT_TRUE(WriteFile(path, contents));
	EXPECT_EQ(0, chmod(path.c_str(), mode));
	return path;
}


void
EndToEndTest::SetAttribute(const std::string& path, const char* name,
	type_code type, const std::string& bytes)
{
	BNode node(path.c_str());
	ASSERT_EQ(B_OK, node.InitCheck()) << path;
	ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
		node.WriteAttr(name, type, 0, bytes.data(), bytes.size()))
		<< path << " " << name;
}


void
EndToEndTest::SetString(const std::string& path, const char* name,
	const std::string& value)
{
	SetAttribute(path, name, B_STRING_TYPE,
		std::string(value.c_str(), value.size() + 1));
}


std::unique_ptr<ScriptClient>
EndToEndTest::RunAddOn(const std::vector<std::string>& files,
	const std::map<std::string, std::string>& extraEnv)
{
	std::vector<std::string> argv = {TANDREL_TRACKER_ADDON,
		CurrentBuild().image};
	argv.insert(argv.end(), files.begin(), files.end());
	std::unique_ptr<ScriptClient> client = ScriptClient::Launch(argv,
		extraEnv);
	EXPECT_NE(nullptr, client) << "the add-on's host did not start";
	return client;
}


std::unique_ptr<ScriptClient>
EndToEndTest::RunApplication()
{
	std::unique_ptr<ScriptClient> client
		= ScriptClient::Launch({CurrentBuild().application});
	EXPECT_NE(nullptr, client) << "the application did not start";
	return client;
}


std::unique_ptr<ScriptClient>
EndToEndTest::OpenWindow(const std::vector<std::string>& files,
	const std::map<std::string, std::string>& extraEnv)
{
	std::unique_ptr<ScriptClient> client = RunAddOn(files, extraEnv);
	if (client == nullptr)
		return client;
	fWindow = client->WaitForWindow("TandrelOptions");
	EXPECT_GE(fWindow, 0) << "no window \"TandrelOptions\"";
	json idle = client->Idle();
	EXPECT_TRUE(idle.value("ok", false)) << idle.dump();
	return client;
}


json
EndToEndTest::Tree(ScriptClient& client)
{
	json reply = client.Tree(fWindow);
	EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
	return reply.value("root", json::object());
}


json
EndToEndTest::WindowList(ScriptClient& client)
{
	json reply = client.Windows();
	EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
	return reply.value("windows", json::array());
}


json
EndToEndTest::WindowEntry(ScriptClient& client, int id)
{
	for (const json& window : WindowList(client)) {
		if (window.value("id", -1) == id)
			return window;
	}
	return json::object();
}


std::string
EndToEndTest::StatusLine(ScriptClient& client)
{
	std::vector<View> views = Views(Tree(client), "infoview");
	if (views.size() != 1) {
		ADD_FAILURE() << "no status line";
		return "";
	}
	return views[0].Field("text");
}


float
EndToEndTest::TextWidth(ScriptClient& client, const std::string& font,
	float size, const std::string& text)
{
	json reply = client.Width(font, size, text);
	EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
	return reply.value("width", 0.0f);
}


void
EndToEndTest::PressToEnd(ScriptClient& client, int alert)
{
	// A button that ends the program may take the connection with it
	// before the reply is written.
	json pressed = client.Press(alert, 0);
	EXPECT_TRUE(pressed.value("ok", false) || pressed.value("closed", false))
		<< pressed.dump();
}


std::string
EndToEndTest::DismissAlert(ScriptClient& client)
{
	const int alert = client.WaitForAlert();
	if (alert < 0) {
		ADD_FAILURE() << "no alert came";
		return "";
	}
	const std::string text = WindowEntry(client, alert).value("text", "");
	PressToEnd(client, alert);
	return text;
}


std::vector<std::vector<std::string>>
EndToEndTest::Launches() const
{
	return testing_support::ReadBrowserLaunches(fBrowserLog);
}

} // namespace tandrel_test
