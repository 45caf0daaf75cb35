// The window on the sample files in a real X server (Xvfb), saved as a
// picture: the picture must show the window's buttons. The pictures stay in
// the build's artifacts/ folder. Under the default, a light and a dark
// desktop theme, every text drawn in Qt's colours stands out from what is
// behind it (the open menu of a menu field too), and every string view
// shows the colours it was given, measured on the server's own pixels.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include "ProgramRunner.h"
#include "ScriptClient.h"
#include "ShownWindows.h"
#include "TestHome.h"
#include "VirtualDisplay.h"

namespace fs = std::filesystem;
using desktop_test::kWindowTitle;
using desktop_test::NextWindow;
using testing_support::InPath;
using testing_support::VirtualDisplay;
using nlohmann::json;

namespace {

class ScreenshotTest : public testing::Test {
protected:
	void SetUp() override
	{
		if (!InPath("Xvfb"))
			GTEST_SKIP() << "Xvfb is not installed";
		fDisplay = std::make_unique<VirtualDisplay>();
		ASSERT_FALSE(fDisplay->Name().empty()) << "Xvfb did not start";
		fSamples = fHome.Scratch() + "/samples";
		ASSERT_EQ(0, Run({TANDREL_MAKE_EXAMPLES, fSamples}));
		fs::create_directories(TANDREL_ARTIFACTS_DIR);
	}

	std::map<std::string, std::string> DisplayEnvironment() const
	{
		return fDisplay->Environment();
	}

	std::vector<std::string> Command() const
	{
		std::vector<std::string> command = {TANDREL_TRACKER_ADDON, TANDREL_IMAGE};
		for (const fs::directory_entry& entry : fs::directory_iterator(fSamples))
			command.push_back(entry.path().string());
		return command;
	}

	// Runs a program on the virtual display to its end; its exit status.
	int Run(const std::vector<std::string>& argv, const std::string& output = "")
	{
		return integration_test::RunProgram(argv,
			{fDisplay ? DisplayEnvironment() : std::map<std::string, std::string>(), "", output});
	}

	testing_support::TestHome fHome;
	std::unique_ptr<VirtualDisplay> fDisplay;
	std::string fSamples;
};


struct Frame {
	int left, top, right, bottom;
};


// The buttons' frames in window coordinates (each view's frame lies in its
// parent's).
void
CollectButtonFrames(const json& view, int originX, int originY, std::vector<Frame>& frames)
{
	const json& frame = view.at("frame");
	const int left = originX + static_cast<int>(frame[0].get<float>());
	const int top = originY + static_cast<int>(frame[1].get<float>());
	if (view.value("class", "") == "BButton") {
		frames.push_back({left, top, originX + static_cast<int>(frame[2].get<float>()),
			originY + static_cast<int>(frame[3].get<float>())});
	}
	for (const json& child : view.value("children", json::array()))
		CollectButtonFrames(child, left, top, frames);
}


// The share of a frame's pixels (its border left out) that differ from the
// colour most of them have: the drawn label.
double
DrawnShare(const QImage& image, const Frame& frame)
{
	std::map<QRgb, int> counts;
	int total = 0;
	for (int y = frame.top + 3; y <= frame.bottom - 3; y++) {
		for (int x = frame.left + 3; x <= frame.right - 3; x++) {
			counts[image.pixel(x, y)]++;
			total++;
		}
	}
	int most = 0;
	for (const auto& [colour, count] : counts)
		most = std::max(most, count);
	return total == 0 ? 0 : double(total - most) / total;
}


TEST_F(ScreenshotTest, WindowOnTheSamplesShowsItsButtons)
{
	// The first runs of a fresh home install the settings and say so.
	std::unique_ptr<ScriptClient> client;
	int window = -1;
	for (int attempt = 0; attempt < 3 && window < 0; attempt++) {
		client = ScriptClient::Launch(Command(), DisplayEnvironment());
		ASSERT_NE(nullptr, client);
		bool isAlert = false;
		while ((window = NextWindow(*client, &isAlert)) >= 0 && isAlert)
			client->Press(window, 0);
	}
	ASSERT_GE(window, 0) << "no window \"" << kWindowTitle << "\"";
	ASSERT_TRUE(client->Idle().value("ok", false));

	const std::string picture = TANDREL_ARTIFACTS_DIR "/tandrel-window.png";
	ASSERT_TRUE(client->Shot(window, picture).value("ok", false));
	std::vector<Frame> buttons;
	CollectButtonFrames(client->Tree(window).at("root"), 0, 0, buttons);
	client->Close(window);
	EXPECT_EQ(0, client->WaitForExit());

	QImage image(QString::fromStdString(picture));
	ASSERT_FALSE(image.isNull()) << picture;
	// Six samples offer an "Exit" button and at least one look-up each.
	ASSERT_GE(buttons.size(), 7u);
	for (const Frame& button : buttons) {
		ASSERT_LT(button.right, image.width());
		ASSERT_LT(button.bottom, image.height());
		EXPECT_GT(DrawnShare(image, button), 0.02)
			<< "nothing drawn in the button at " << button.left << "," << button.top;
	}
}


TEST_F(ScreenshotTest, SnapshotSavesTheAlertsThenTheWindow)
{
	const std::string picture = TANDREL_ARTIFACTS_DIR "/tandrel-snapshot.png";
	const std::string listing = fHome.Root() + "/saved";
	std::vector<std::string> command = {TANDREL_SNAPSHOT, picture};
	for (const std::string& argument : Command())
		command.push_back(argument);
	ASSERT_EQ(0, Run(command, listing));

	// Each saved picture is named on a line of its own, the window's last
	// (the listing holds the programs' messages too).
	std::vector<std::string> saved;
	std::stringstream lines(testing_support::ReadFile(listing));
	for (std::string line; std::getline(lines, line);) {
		if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0)
			saved.push_back(line);
	}
	ASSERT_FALSE(saved.empty());
	EXPECT_EQ(picture, saved.back());
	for (size_t i = 0; i + 1 < saved.size(); i++)
		EXPECT_NE(std::string::npos, saved[i].find("-alert-" + std::to_string(i + 1)));
	for (const std::string& path : saved)
		EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull()) << path;
	// The window, not an alert: as wide as the window is.
	EXPECT_EQ(541, QImage(QString::fromStdString(picture)).width());
}


// The themes a desktop may give Qt: its default, and GTK's light and dark
// Adwaita through GTK's platform theme.
struct Theme {
	const char* name;
	std::map<std::string, std::string> environment;
};

void
PrintTo(const Theme& theme, std::ostream* out)
{
	*out << theme.name;
}

const Theme kThemes[] = {
	{"default", {}},
	{"light", {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita"}}},
	{"dark", {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita:dark"}}},
};


double
Luminance(const QColor& colour)
{
	auto linear = [](double channel) {
		return channel <= 0.04045 ? channel / 12.92
			: std::pow((channel + 0.055) / 1.055, 2.4);
	};
	return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
		+ 0.0722 * linear(colour.blueF());
}


// The WCAG contrast ratio of two colours, 1 to 21.
double
Contrast(const QColor& one, const QColor& other)
{
	const double first = Luminance(one);
	const double second = Luminance(other);
	return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}


// The contrast of the text in an area with what is behind it: the colour
// most of its pixels have against the pixel farthest from it (the core of
// a glyph's stroke).
double
TextContrast(const QImage& image, const QRect& area)
{
	std::map<QRgb, int> counts;
	for (int y = area.top(); y <= area.bottom(); y++) {
		for (int x = area.left(); x <= area.right(); x++)
			counts[image.pixel(x, y)]++;
	}
	QRgb background = 0;
	int most = 0;
	for (const auto& [colour, count] : counts) {
		if (count > most) {
			most = count;
			background = colour;
		}
	}
	double best = 1;
	for (const auto& [colour, count] : counts)
		best = std::max(best, Contrast(QColor(background), QColor(colour)));
	return best;
}


// The views that draw text in Qt's colours (the colours of the Parts'
// string views are their own), each with the part of its frame, in window
// coordinates, that holds its text.
void
CollectTextAreas(const json& view, int originX, int originY,
	std::vector<std::pair<std::string, QRect>>& areas)
{
	const json& frame = view.at("frame");
	const int left = originX + static_cast<int>(frame[0].get<float>());
	const int top = originY + static_cast<int>(frame[1].get<float>());
	const int right = originX + static_cast<int>(frame[2].get<float>());
	const int bottom = originY + static_cast<int>(frame[3].get<float>());
	const std::string kind = view.value("class", "");
	if (kind == "BButton" || kind == "BMenuField" || kind == "BCheckBox"
		|| kind == "BTextControl") {
		// Inside the border and the focus frame.
		areas.push_back({view.value("name", "") + " (" + kind + ")",
			QRect(QPoint(left + 4, top + 4), QPoint(right - 4, bottom - 4))});
	}
	for (const json& child : view.value("children", json::array()))
		CollectTextAreas(child, left, top, areas);
}


// A string view with the colours it was given: its text (high) colour and
// the view colour behind it (its own, or its parent's when it set none).
struct ColouredText {
	std::string name;
	QRect area;
	QColor text;
	QColor background;
};


QColor
ColourOf(const json& rgba)
{
	return QColor(rgba[0].get<int>(), rgba[1].get<int>(), rgba[2].get<int>());
}


// The string views that show a text, in window coordinates.
void
CollectStringViews(const json& view, int originX, int originY,
	std::vector<ColouredText>& views)
{
	const json& frame = view.at("frame");
	const int left = originX + static_cast<int>(frame[0].get<float>());
	const int top = originY + static_cast<int>(frame[1].get<float>());
	if (view.value("class", "") == "BStringView" && !view.value("text", "").empty()) {
		views.push_back({view.value("name", "") + " \"" + view.value("text", "") + "\"",
			QRect(QPoint(left, top), QPoint(originX + static_cast<int>(frame[2].get<float>()),
				originY + static_cast<int>(frame[3].get<float>()))),
			ColourOf(view.at("high")), ColourOf(view.at("view"))});
	}
	for (const json& child : view.value("children", json::array()))
		CollectStringViews(child, left, top, views);
}


// How far apart two colours are: the largest difference of a channel.
int
Distance(QRgb one, const QColor& other)
{
	return std::max({std::abs(qRed(one) - other.red()), std::abs(qGreen(one) - other.green()),
		std::abs(qBlue(one) - other.blue())});
}


// Whether the area is filled with the background colour and its text is
// drawn in the text colour (the core of a stroke, where the smoothing at a
// glyph's edge leaves the colour whole).
void
ExpectDrawnInItsColours(const QImage& image, const ColouredText& view, const std::string& what)
{
	const QRect area = view.area & image.rect();
	std::map<QRgb, int> counts;
	int nearestText = 255;
	for (int y = area.top(); y <= area.bottom(); y++) {
		for (int x = area.left(); x <= area.right(); x++) {
			counts[image.pixel(x, y) & 0xffffff]++;
			nearestText = std::min(nearestText, Distance(image.pixel(x, y), view.text));
		}
	}
	QRgb most = 0;
	int mostCount = 0;
	for (const auto& [colour, count] : counts) {
		if (count > mostCount) {
			mostCount = count;
			most = colour;
		}
	}
	EXPECT_EQ(view.background.rgb() & 0xffffff, most) << what << ": behind " << view.name
		<< " is " << QColor(most).name().toStdString() << ", not "
		<< view.background.name().toStdString();
	EXPECT_LE(nearestText, 8) << what << ": " << view.name << " is not drawn in "
		<< view.text.name().toStdString();
}


// One virtual display for the whole suite, and this process's view of it.
class ThemeContrastTest : public testing::TestWithParam<Theme> {
public:
	static void SetUpTestSuite()
	{
		sDisplay = new VirtualDisplay();
		if (sDisplay->Name().empty())
			return;
		setenv("DISPLAY", sDisplay->Name().c_str(), 1);
		setenv("QT_QPA_PLATFORM", "xcb", 1);
		static int argc = 1;
		static char name[] = "tandrel_screenshot_test";
		static char* argv[] = {name, nullptr};
		sReader = new QGuiApplication(argc, argv);
	}

	static void TearDownTestSuite()
	{
		delete sReader;
		sReader = nullptr;
		delete sDisplay;
		sDisplay = nullptr;
	}

protected:
	void SetUp() override
	{
		if (sReader == nullptr)
			GTEST_SKIP() << "Xvfb is not installed or did not start";
		fSamples = fHome.Scratch() + "/samples";
		ASSERT_EQ(0, integration_test::RunProgram({TANDREL_MAKE_EXAMPLES,
			fSamples}));
		fs::create_directories(TANDREL_ARTIFACTS_DIR);
	}

	std::map<std::string, std::string> Environment() const
	{
		std::map<std::string, std::string> environment = sDisplay->Environment();
		environment.insert(GetParam().environment.begin(),
			GetParam().environment.end());
		return environment;
	}

	// The window's content as the server shows it.
	static QImage Pixels(ScriptClient& client, int window)
	{
		for (const json& each : client.Windows().value("windows", json::array())) {
			if (each.value("id", -1) != window)
				continue;
			const json& frame = each.at("frame");
			const int left = static_cast<int>(frame[0].get<float>());
			const int top = static_cast<int>(frame[1].get<float>());
			const int width = static_cast<int>(frame[2].get<float>()) - left + 1;
			const int height = static_cast<int>(frame[3].get<float>()) - top + 1;
			// A window just mapped may not have been painted yet: it is one
			// colour until it is.
			QImage image;
			for (int look = 0; look < 100; look++) {
				image = QGuiApplication::primaryScreen()->grabWindow(0, left,
					top, width, height).toImage()
					.convertToFormat(QImage::Format_RGB32);
				if (!image.isNull() && TextContrast(image, image.rect()) > 1)
					break;
				usleep(30000);
			}
			return image;
		}
		return QImage();
	}

	void Save(const QImage& image, const std::string& what) const
	{
		image.save(QString::fromStdString(std::string(TANDREL_ARTIFACTS_DIR)
			+ "/contrast-" + GetParam().name + "-" + what + ".png"));
	}

	// Every text area of the window at 4.5:1 or more.
	void ExpectReadable(ScriptClient& client, int window, const std::string& what)
	{
		ASSERT_TRUE(client.Idle().value("ok", false));
		const QImage image = Pixels(client, window);
		ASSERT_FALSE(image.isNull());
		Save(image, what);
		std::vector<std::pair<std::string, QRect>> areas;
		CollectTextAreas(client.Tree(window).at("root"), 0, 0, areas);
		ASSERT_FALSE(areas.empty()) << what;
		for (const auto& [name, area] : areas) {
			const QRect inside = area & image.rect();
			if (inside.width() < 4 || inside.height() < 4)
				continue;
			EXPECT_GE(TextContrast(image, inside), 4.5) << what << ": " << name;
		}
		// The status line and the file header lines keep the colours
		// they were given, whatever the theme.
		std::vector<ColouredText> stringViews;
		CollectStringViews(client.Tree(window).at("root"), 0, 0, stringViews);
		ASSERT_FALSE(stringViews.empty()) << what;
		for (const ColouredText& view : stringViews)
			ExpectDrawnInItsColours(image, view, what);
	}

	// The whole screen as the server shows it.
	static QImage Screen()
	{
		return QGuiApplication::primaryScreen()->grabWindow(0).toImage()
			.convertToFormat(QImage::Format_RGB32);
	}

	// A menu field's menu, opened by a click as a user opens it: the part
	// of the screen that changed. Each band of rows with a background of
	// its own (an item, the highlighted one) holds its text at 4.5:1 or
	// more.
	void ExpectReadableMenu(ScriptClient& client, int window, const std::string& field)
	{
		ASSERT_TRUE(client.Idle().value("ok", false));
		const QImage closed = Screen();
		ASSERT_TRUE(client.Request({{"op", "mouse"}, {"window", window}, {"view", field}})
			.value("ok", false));
		ASSERT_TRUE(client.Idle().value("ok", false));
		QRect menu;
		QImage open;
		for (int look = 0; look < 100 && menu.height() < 40; look++) {
			usleep(30000);
			open = Screen();
			menu = QRect();
			for (int y = 0; y < open.height(); y++) {
				const QRgb* now = reinterpret_cast<const QRgb*>(open.constScanLine(y));
				const QRgb* before = reinterpret_cast<const QRgb*>(closed.constScanLine(y));
				for (int x = 0; x < open.width(); x++) {
					if (now[x] != before[x])
						menu |= QRect(x, y, 1, 1);
				}
			}
		}
		ASSERT_GE(menu.height(), 40) << "no menu opened for " << field;
		const QImage shown = open.copy(menu);
		Save(shown, "menu");
		int bands = 0;
		for (int top = 3; top < shown.height() - 3;) {
			const QRgb background = RowColour(shown, top);
			int bottom = top;
			while (bottom + 1 < shown.height() - 3 && RowColour(shown, bottom + 1) == background)
				bottom++;
			if (bottom - top >= 8) {
				bands++;
				EXPECT_GE(TextContrast(shown, QRect(3, top, shown.width() - 6, bottom - top + 1)),
					4.5) << field << "'s menu, rows " << top << " to " << bottom;
			}
			top = bottom + 1;
		}
		EXPECT_GE(bands, 2) << field << "'s menu shows no items";
		client.Request({{"op", "key"}, {"window", window}, {"keys", "Escape"}});
		ASSERT_TRUE(client.Idle().value("ok", false));
	}

	// The colour most pixels of a row have.
	static QRgb RowColour(const QImage& image, int y)
	{
		std::map<QRgb, int> counts;
		for (int x = 0; x < image.width(); x++)
			counts[image.pixel(x, y)]++;
		QRgb most = 0;
		int mostCount = 0;
		for (const auto& [colour, count] : counts) {
			if (count > mostCount) {
				mostCount = count;
				most = colour;
			}
		}
		return most;
	}

	// An alert's text and its button " OK " (at the bottom right).
	void ExpectReadableAlert(ScriptClient& client, int alert)
	{
		ASSERT_TRUE(client.Idle().value("ok", false));
		const QImage image = Pixels(client, alert);
		ASSERT_FALSE(image.isNull());
		Save(image, "alert");
		const QRect text(40, 10, image.width() - 50, 16);
		const QRect button(image.width() - 75, image.height() - 32, 50, 14);
		EXPECT_GE(TextContrast(image, text & image.rect()), 4.5) << "alert text";
		EXPECT_GE(TextContrast(image, button & image.rect()), 4.5) << "alert button";
	}

	static VirtualDisplay* sDisplay;
	static QGuiApplication* sReader;
	testing_support::TestHome fHome;
	std::string fSamples;
};

VirtualDisplay* ThemeContrastTest::sDisplay = nullptr;
QGuiApplication* ThemeContrastTest::sReader = nullptr;


TEST_P(ThemeContrastTest, EveryTextStandsOutFromWhatIsBehindIt)
{
	// The first run of a fresh home says that it installed the settings:
	// an alert. Then the window on the samples, with its buttons, and the
	// window with nothing to offer, with the editor.
	std::vector<std::string> command = {TANDREL_TRACKER_ADDON, TANDREL_IMAGE};
	for (const fs::directory_entry& entry : fs::directory_iterator(fSamples))
		command.push_back(entry.path().string());
	bool alertSeen = false;
	for (const bool withFiles : {true, false}) {
		std::vector<std::string> run = command;
		if (!withFiles)
			run.resize(2);
		std::unique_ptr<ScriptClient> client;
		int window = -1;
		for (int attempt = 0; attempt < 3 && window < 0; attempt++) {
			client = ScriptClient::Launch(run, Environment());
			ASSERT_NE(nullptr, client);
			bool isAlert = false;
			while ((window = NextWindow(*client, &isAlert)) >= 0 && isAlert) {
				if (!alertSeen)
					ExpectReadableAlert(*client, window);
				alertSeen = true;
				client->Press(window, 0);
			}
		}
		ASSERT_GE(window, 0) << "no window \"" << kWindowTitle << "\"";
		ExpectReadable(*client, window, withFiles ? "buttons" : "editor");
		if (!withFiles)
			ExpectReadableMenu(*client, window, "lfMF");
		client->Close(window);
		EXPECT_EQ(0, client->WaitForExit());
	}
	EXPECT_TRUE(alertSeen);
}


INSTANTIATE_TEST_SUITE_P(Themes, ThemeContrastTest, testing::ValuesIn(kThemes),
	[](const testing::TestParamInfo<Theme>& info) { return info.param.name; });

} // namespace
