// The display server driven through its protocol: what it draws where the
// frames say, and what input it turns into events.
#include "Display.h"
#include "DisplayServer.h"
#include "SimulatedInput.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace BPrivate;


namespace {


std::atomic<int32> sNextToken{1000};

int32
NewToken()
{
	return sNextToken++;
}


FrameSpec
Frame(float left, float top, float right, float bottom)
{
	return FrameSpec{left, top, right, bottom};
}


ViewState
MakeView(ViewKind kind, const char* name, FrameSpec frame,
	ColorSpec viewColor = {216, 216, 216, 255})
{
	ViewState state;
	state.kind = kind;
	state.name = name;
	state.frame = frame;
	state.view = viewColor;
	state.low = viewColor;
	state.high = {0, 0, 0, 255};
	state.font = FontSpec{"Noto Sans", "Regular", 12};
	return state;
}


// Records every event the display hands to its sink.
class EventLog {
public:
	EventLog()
	{
		BPrivate::Display::Default().SetInputSink([this](const DisplayEvent& event) {
			std::lock_guard<std::mutex> guard(fLock);
			fEvents.push_back(event);
		});
	}

	~EventLog()
	{
		BPrivate::Display::Default().SetInputSink(nullptr);
	}

	std::vector<DisplayEvent> Take()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<DisplayEvent> events;
		events.swap(fEvents);
		return events;
	}

private:
	std::mutex fLock;
	std::vector<DisplayEvent> fEvents;
};


// One window of each kind of control, as a small dialog would have it.
class DisplayWindowTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = NewToken();
		WindowState window;
		window.title = "Display test";
		window.frame = Frame(100, 100, 399, 259);
		window.type = 1;
		window.flags = 0x2 | 0x40;
		Send(CreateWindowCommand{fWindow, window});

		fBox = AddView(0, MakeView(ViewKind::kBox, "box",
			Frame(0, 0, 299, 159), {226, 236, 226, 0}));
		ViewState text = MakeView(ViewKind::kStringView, "status",
			Frame(10, 5, 200, 25), {217, 15, 217, 0});
		text.text = "Ready";
		text.high = {12, 122, 12, 0};
		fString = AddView(fBox, text);
		ViewState button = MakeView(ViewKind::kButton, "close",
			Frame(210, 5, 290, 25));
		button.label = "Close";
		fButton = AddView(fBox, button);
		ViewState check = MakeView(ViewKind::kCheckBox, "enabled",
			Frame(10, 35, 100, 55), {226, 236, 226, 0});
		check.label = "Enabled";
		fCheck = AddView(fBox, check);
		ViewState field = MakeView(ViewKind::kTextControl, "attr",
			Frame(10, 65, 290, 90), {226, 236, 226, 0});
		field.label = "Name:";
		field.text = "---";
		field.divider = 40;
		fField = AddView(fBox, field);
		ViewState menu = MakeView(ViewKind::kMenuField, "select",
			Frame(10, 100, 220, 125), {226, 236, 226, 0});
		menu.label = "Choose: ";
		menu.divider = 50;
		menu.items = {{"First", false, false, true},
			{"", false, true, true}, {"Add one", false, false, true}};
		menu.shownLabel = "-----";
		fMenu = AddView(fBox, menu);

		Send(ShowWindowCommand{fWindow});
		BPrivate::Display::Default().Sync();
		fEvents.Take();
	}

	void TearDown() override
	{
		Send(DestroyWindowCommand{fWindow});
		BPrivate::Display::Default().Sync();
	}

	static void Send(DisplayCommand command)
	{
		BPrivate::Display::Default().Send(std::move(command));
	}

	int32 AddView(int32 parent, const ViewState& state)
	{
		int32 token = NewToken();
		Send(CreateViewCommand{fWindow, token, parent, -1, state});
		return token;
	}

	QImage Shot()
	{
		std::string path = std::string(testing::TempDir()) + "display-"
			+ std::to_string(getpid()) + "-" + std::to_string(fWindow) + ".png";
		EXPECT_EQ(BPrivate::Display::Default().SaveWindowImage(fWindow, path.c_str()),
			B_OK);
		QImage image(QString::fromStdString(path));
		unlink(path.c_str());
		return image;
	}

	// Whether the string view draws text just as it draws shown, the form
	// the display must turn text into.
	void ExpectStringViewDraws(const std::string& text,
		const std::string& shown)
	{
		ViewState view = MakeView(ViewKind::kStringView, "status",
			Frame(10, 5, 200, 25), {217, 15, 217, 0});
		view.high = {12, 122, 12, 0};
		view.text = shown;
		Send(UpdateViewCommand{fWindow, fString, kViewFieldText, view});
		const QImage drawnAsShown = Shot();
		view.text = text;
		Send(UpdateViewCommand{fWindow, fString, kViewFieldText, view});
		EXPECT_TRUE(Shot() == drawnAsShown) << "the string view drew " << text;
	}

	// text as the window's title, the labels of the button, the checkbox
	// and the menu field, the menu's one item and what it shows.
	void SetOneLineTexts(const std::string& text)
	{
		Send(SetWindowTitleCommand{fWindow, text});
		ViewState button = MakeView(ViewKind::kButton, "close",
			Frame(210, 5, 290, 25));
		button.label = text;
		Send(UpdateViewCommand{fWindow, fButton, kViewFieldLabel, button});
		ViewState check = MakeView(ViewKind::kCheckBox, "enabled",
			Frame(10, 35, 100, 55), {226, 236, 226, 0});
		check.label = text;
		Send(UpdateViewCommand{fWindow, fCheck, kViewFieldLabel, check});
		ViewState menu = MakeView(ViewKind::kMenuField, "select",
			Frame(10, 100, 220, 125), {226, 236, 226, 0});
		menu.label = text;
		menu.divider = 50;
		menu.items = {{text, false, false, true}};
		menu.shownLabel = text;
		Send(UpdateViewCommand{fWindow, fMenu, kViewFieldLabel
			| kViewFieldItems | kViewFieldShownLabel, menu});
	}

	// What the window's widgets show: the texts of its buttons,
	// checkboxes and labels, the text and name of each field, and the
	// first item and name of each menu field; its title apart.
	struct ShownTexts {
		QString title;
		QStringList texts;
	};

	ShownTexts Shown()
	{
		ShownTexts shown;
		const int32 window = fWindow;
		EXPECT_EQ(BPrivate::Display::Default().CallWithServer(
			[window, &shown](BPrivate::DisplayServer& server) {
				QWidget* top = server.FindTopLevel(window);
				if (top == nullptr)
					return B_ERROR;
				shown.title = top->windowTitle();
				for (QPushButton* each : top->findChildren<QPushButton*>())
					shown.texts << each->text();
				for (QCheckBox* each : top->findChildren<QCheckBox*>())
					shown.texts << each->text();
				for (QLabel* each : top->findChildren<QLabel*>())
					shown.texts << each->text();
				for (QLineEdit* each : top->findChildren<QLineEdit*>())
					shown.texts << each->text() << each->accessibleName();
				for (QComboBox* each : top->findChildren<QComboBox*>())
					shown.texts << each->itemText(0) << each->accessibleName();
				return B_OK;
			}), B_OK);
		return shown;
	}

	EventLog fEvents;
	int32 fWindow = 0;
	int32 fBox = 0;
	int32 fString = 0;
	int32 fButton = 0;
	int32 fCheck = 0;
	int32 fField = 0;
	int32 fMenu = 0;
};


TEST_F(DisplayWindowTest, DrawsEachViewAtItsFrameInItsColours)
{
	QImage image = Shot();
	ASSERT_FALSE(image.isNull());
	// Inclusive frames: (100, 100, 399, 259) is 300 by 160 pixels.
	EXPECT_EQ(image.width(), 300);
	EXPECT_EQ(image.height(), 160);

	// The box's colour inside its border, the string view's own colour at
	// both ends of its frame and just outside it.
	EXPECT_EQ(image.pixelColor(150, 150), QColor(226, 236, 226));
	EXPECT_EQ(image.pixelColor(10, 5), QColor(217, 15, 217));
	EXPECT_EQ(image.pixelColor(200, 25), QColor(217, 15, 217));
	EXPECT_EQ(image.pixelColor(201, 26), QColor(226, 236, 226));
	EXPECT_EQ(image.pixelColor(9, 5), QColor(226, 236, 226));

	// The fancy border: darker and lighter lines than the box's colour.
	EXPECT_LT(image.pixelColor(0, 80).lightness(), QColor(226, 236, 226)
		.lightness());

	// The text is drawn in the high colour somewhere in its frame.
	bool foundText = false;
	for (int x = 10; x <= 200 && !foundText; x++) {
		for (int y = 5; y <= 25 && !foundText; y++) {
			QColor pixel = image.pixelColor(x, y);
			foundText = pixel.green() > pixel.red() + 40
				&& pixel.green() > pixel.blue() + 40;
		}
	}
	EXPECT_TRUE(foundText);

	// The button covers its frame and not beyond.
	EXPECT_NE(image.pixelColor(250, 15), QColor(226, 236, 226));
	EXPECT_EQ(image.pixelColor(250, 27), QColor(226, 236, 226));
}


TEST_F(DisplayWindowTest, AppliesUpdatesInOrderBeforeSyncReturns)
{
	ViewState text = MakeView(ViewKind::kStringView, "status",
		Frame(10, 5, 200, 25), {10, 20, 30, 255});
	Send(UpdateViewCommand{fWindow, fString, kViewFieldViewColor, text});
	Send(SetViewFrameCommand{fWindow, fString, Frame(10, 130, 60, 150)});
	BPrivate::Display::Default().Sync();

	QImage image = Shot();
	EXPECT_EQ(image.pixelColor(30, 140), QColor(10, 20, 30));
	EXPECT_EQ(image.pixelColor(100, 15), QColor(226, 236, 226));

	Send(RemoveViewCommand{fWindow, fString});
	image = Shot();
	EXPECT_EQ(image.pixelColor(30, 140), QColor(226, 236, 226));
}


// Boxes, string views and buttons keep the picture of their last paint:
// each change of what they draw must show, and going back must show the
// first picture again.
TEST_F(DisplayWindowTest, KeptPicturesFollowEveryChange)
{
	QImage before = Shot();
	ASSERT_FALSE(before.isNull());

	ViewState text = MakeView(ViewKind::kStringView, "status",
		Frame(10, 5, 200, 25), {217, 15, 217, 0});
	text.high = {12, 122, 12, 0};
	ViewState button = MakeView(ViewKind::kButton, "close",
		Frame(210, 5, 290, 25));
	ViewState box = MakeView(ViewKind::kBox, "box", Frame(0, 0, 299, 159),
		{226, 236, 226, 0});
	struct Case {
		int32 view;
		ViewState changed;
		ViewState original;
		uint32 fields;
	};
	ViewState otherText = text;
	otherText.text = "Other text";
	ViewState originalText = text;
	originalText.text = "Ready";
	ViewState otherButton = button;
	otherButton.label = "Quit";
	ViewState originalButton = button;
	originalButton.label = "Close";
	ViewState labelledBox = box;
	labelledBox.label = "Actions";
	const Case cases[] = {
		{fString, otherText, originalText, kViewFieldText},
		{fButton, otherButton, originalButton, kViewFieldLabel},
		{fBox, labelledBox, box, kViewFieldLabel},
	};
	for (const Case& each : cases) {
		Send(UpdateViewCommand{fWindow, each.view, each.fields, each.changed});
		EXPECT_NE(Shot(), before) << each.changed.name;
		Send(UpdateViewCommand{fWindow, each.view, each.fields, each.original});
		EXPECT_EQ(Shot(), before) << each.changed.name;
	}

	// A view made larger draws at its new size, not its old picture
	// stretched or cut.
	Send(SetViewFrameCommand{fWindow, fButton, Frame(210, 5, 290, 45)});
	QImage grown = Shot();
	EXPECT_NE(grown.pixelColor(250, 40), QColor(226, 236, 226));
	Send(SetViewFrameCommand{fWindow, fButton, Frame(210, 5, 290, 25)});
	EXPECT_EQ(Shot(), before);
}


// A window growing row by row: frames queued together, with views made
// between them, end at the last frame with every view drawn.
TEST_F(DisplayWindowTest, QueuedFramesEndAtTheLastOne)
{
	for (int row = 0; row < 5; row++) {
		float top = 160 + row * 20;
		AddView(0, MakeView(ViewKind::kStringView, "row",
			Frame(0, top, 299, top + 19), {10, 20, uint8(30 + row), 0}));
		Send(SetWindowFrameCommand{fWindow,
			Frame(100, 100, 399, top + 119)});
	}
	QImage image = Shot();
	ASSERT_FALSE(image.isNull());
	EXPECT_EQ(image.height(), 260);
	for (int row = 0; row < 5; row++)
		EXPECT_EQ(image.pixelColor(5, 170 + row * 20), QColor(10, 20, 30 + row));
}


TEST_F(DisplayWindowTest, SiblingsStackInOrderAndHiddenViewsVanish)
{
	// Two views over the same pixels: the one inserted before the other
	// lies under it; hiding the upper one shows the lower one.
	ViewState upper = MakeView(ViewKind::kPlain, "upper",
		Frame(150, 130, 170, 150), {200, 0, 0, 255});
	int32 upperToken = AddView(fBox, upper);
	ViewState lower = MakeView(ViewKind::kPlain, "lower",
		Frame(150, 130, 170, 150), {0, 0, 200, 255});
	int32 lowerToken = NewToken();
	Send(CreateViewCommand{fWindow, lowerToken, fBox, 0, lower});
	EXPECT_EQ(Shot().pixelColor(160, 140), QColor(200, 0, 0));

	upper.hidden = true;
	Send(UpdateViewCommand{fWindow, upperToken, kViewFieldHidden, upper});
	EXPECT_EQ(Shot().pixelColor(160, 140), QColor(0, 0, 200));
}


TEST_F(DisplayWindowTest, ControlsTurnInputIntoEvents)
{
	BPrivate::Display& display = BPrivate::Display::Default();

	ASSERT_EQ(SimulateClick(display, fWindow, 250, 15), B_OK);
	std::vector<DisplayEvent> events = fEvents.Take();
	ASSERT_EQ(events.size(), 1u);
	ASSERT_TRUE(std::holds_alternative<ViewClickedEvent>(events[0]));
	EXPECT_EQ(std::get<ViewClickedEvent>(events[0]).view, fButton);

	ASSERT_EQ(SimulateClick(display, fWindow, 20, 45), B_OK);
	events = fEvents.Take();
	ASSERT_EQ(events.size(), 1u);
	ASSERT_TRUE(std::holds_alternative<CheckBoxToggledEvent>(events[0]));
	EXPECT_EQ(std::get<CheckBoxToggledEvent>(events[0]).view, fCheck);
	EXPECT_EQ(std::get<CheckBoxToggledEvent>(events[0]).value, 1);

	// Typing edits, Enter commits; nothing is committed on the way.
	ASSERT_EQ(SimulateClick(display, fWindow, 200, 77), B_OK);
	ASSERT_EQ(SimulateTyping(display, fWindow, "xy", kEnterKey), B_OK);
	events = fEvents.Take();
	std::vector<std::string> edits;
	std::vector<std::string> commits;
	for (const DisplayEvent& event : events) {
		if (auto edit = std::get_if<TextEditedEvent>(&event)) {
			EXPECT_EQ(edit->view, fField);
			edits.push_back(edit->text);
		}
		if (auto commit = std::get_if<TextCommittedEvent>(&event))
			commits.push_back(commit->text);
	}
	EXPECT_EQ(edits, (std::vector<std::string>{"---x", "---xy"}));
	EXPECT_EQ(commits, std::vector<std::string>{"---xy"});

	// Leaving the field tells the kit, which commits a changed text.
	ASSERT_EQ(SimulateClick(display, fWindow, 250, 15), B_OK);
	events = fEvents.Take();
	bool focusLost = false;
	for (const DisplayEvent& event : events) {
		if (auto lost = std::get_if<FocusLostEvent>(&event))
			focusLost = lost->view == fField;
	}
	EXPECT_TRUE(focusLost);
}


TEST_F(DisplayWindowTest, MenuFieldOffersItsItemsAndReportsTheChoice)
{
	BPrivate::Display& display = BPrivate::Display::Default();
	ASSERT_EQ(SimulateClick(display, fWindow, 120, 112), B_OK);
	// The pop-up opens on "-----" with nothing marked: the first step down
	// lands on "First", the next skips the separator to "Add one".
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kDownKey), B_OK);
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kDownKey), B_OK);
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kEnterKey), B_OK);
	std::vector<DisplayEvent> events = fEvents.Take();
	ASSERT_EQ(events.size(), 1u);
	ASSERT_TRUE(std::holds_alternative<MenuItemChosenEvent>(events[0]));
	EXPECT_EQ(std::get<MenuItemChosenEvent>(events[0]).view, fMenu);
	EXPECT_EQ(std::get<MenuItemChosenEvent>(events[0]).itemIndex, 2);
}


// The menu the user has open is the one that chooses: renamed while open,
// it keeps its highlight; when its items move, it closes, and the next
// Return only opens it again.
TEST_F(DisplayWindowTest, AnOpenMenuIsRenamedInPlaceOrClosed)
{
	BPrivate::Display& display = BPrivate::Display::Default();
	ViewState menu = MakeView(ViewKind::kMenuField, "select",
		Frame(10, 100, 220, 125), {226, 236, 226, 0});
	menu.label = "Choose: ";
	menu.divider = 50;
	menu.shownLabel = "First";
	// "First" marked: the menu opens on it, and one step down skips the
	// separator to "Add one".
	menu.items = {{"First", true, false, true}, {"", false, true, true},
		{"Add one", false, false, true}};
	Send(UpdateViewCommand{fWindow, fMenu, kViewFieldItems, menu});
	display.Sync();

	ASSERT_EQ(SimulateClick(display, fWindow, 120, 112), B_OK);
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kDownKey), B_OK);
	menu.items[0].label = "First renamed";
	Send(UpdateViewCommand{fWindow, fMenu, kViewFieldItems, menu});
	display.Sync();
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kEnterKey), B_OK);
	std::vector<DisplayEvent> events = fEvents.Take();
	ASSERT_EQ(events.size(), 1u);
	ASSERT_TRUE(std::holds_alternative<MenuItemChosenEvent>(events[0]));
	EXPECT_EQ(std::get<MenuItemChosenEvent>(events[0]).itemIndex, 2);

	ASSERT_EQ(SimulateClick(display, fWindow, 120, 112), B_OK);
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kDownKey), B_OK);
	menu.items = {{"New", false, false, true},
		{"First renamed", false, false, true}, {"", false, true, true},
		{"Add one", false, false, true}};
	Send(UpdateViewCommand{fWindow, fMenu, kViewFieldItems, menu});
	display.Sync();
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kEnterKey), B_OK);
	EXPECT_TRUE(fEvents.Take().empty());
	ASSERT_EQ(SimulateTyping(display, fWindow, "", kEscapeKey), B_OK);
}


// A bidirectional control reorders nothing wherever a text is drawn: the
// window's title, the labels of buttons, checkboxes, fields and menus, a
// field's text, the items and face of a menu, and what a view paints show
// it by its name, so "Report <U+202E>fdp.exe" never reads "Report exe.pdf".
TEST_F(DisplayWindowTest, BidiControlsAreDrawnByTheirNames)
{
	const std::string spoofed = "Report \u202efdp.exe";
	const std::string named = "Report <U+202E>fdp.exe";
	ExpectStringViewDraws(spoofed, named);

	SetOneLineTexts(spoofed);
	ViewState field = MakeView(ViewKind::kTextControl, "attr",
		Frame(10, 65, 290, 90), {226, 236, 226, 0});
	field.label = spoofed;
	field.text = spoofed;
	field.divider = 40;
	Send(UpdateViewCommand{fWindow, fField,
		kViewFieldLabel | kViewFieldText, field});

	const ShownTexts shown = Shown();
	const QString expected = QString::fromStdString(named);
	EXPECT_EQ(shown.title, expected);
	// The labels of the field and of the menu, which also name them, a
	// button, a checkbox, the field's text and the menu's item.
	EXPECT_EQ(shown.texts.count(expected), 8)
		<< shown.texts.join(" | ").toStdString();
	for (const QString& each : shown.texts)
		EXPECT_FALSE(each.contains(QChar(0x202e))) << each.toStdString();
}


// A view of one line cannot break it: a line break, a tab or another
// control character in a title, a label, a menu item or a string view (a
// value with a line break put into a button's label) is shown by its name,
// on the one line the view has, and measured as shown.
TEST_F(DisplayWindowTest, ControlCharactersInOneLineTextsAreShownByTheirNames)
{
	const std::string broken = "Lyrics : one\ntwo\r\tthree\xe2\x80\xa8";
	const std::string named = "Lyrics : one<U+000A>two<U+000D><U+0009>three<U+2028>";
	BPrivate::Display& display = BPrivate::Display::Default();
	const FontSpec plain{"Noto Sans", "Regular", 12};
	EXPECT_EQ(display.StringWidth(plain, broken.c_str()),
		display.StringWidth(plain, named.c_str()));
	ExpectStringViewDraws(broken, named);

	SetOneLineTexts(broken);
	const ShownTexts shown = Shown();
	const QString expected = QString::fromStdString(named);
	EXPECT_EQ(shown.title, expected);
	// A button, a checkbox, the menu's label, which also names it, and the
	// menu's item.
	EXPECT_EQ(shown.texts.count(expected), 5)
		<< shown.texts.join(" | ").toStdString();
}


TEST_F(DisplayWindowTest, CloseBoxAsksAndLeavesTheWindowOpen)
{
	ASSERT_EQ(SimulateClose(BPrivate::Display::Default(), fWindow), B_OK);
	std::vector<DisplayEvent> events = fEvents.Take();
	ASSERT_EQ(events.size(), 1u);
	ASSERT_TRUE(std::holds_alternative<CloseRequestedEvent>(events[0]));
	EXPECT_EQ(std::get<CloseRequestedEvent>(events[0]).window, fWindow);
	// Still there to be drawn.
	EXPECT_FALSE(Shot().isNull());
}


TEST(DisplayAlertTest, ButtonsReportTheirIndexAndClosingIsTheLastButton)
{
	EventLog events;
	BPrivate::Display& display = BPrivate::Display::Default();
	int32 alert = NewToken();
	ShowAlertCommand show;
	show.window = alert;
	show.title = "--";
	show.text = "Two lines of\n notice text";
	show.buttons = {"Cancel", " OK "};
	show.font = FontSpec{"Noto Sans", "Regular", 12};
	display.Send(show);

	std::string path = std::string(testing::TempDir()) + "alert-"
		+ std::to_string(getpid()) + ".png";
	ASSERT_EQ(display.SaveWindowImage(alert, path.c_str()), B_OK);
	QImage image(QString::fromStdString(path));
	unlink(path.c_str());
	ASSERT_FALSE(image.isNull());

	// Button 0 sits left of button 1, both along the bottom edge.
	ASSERT_EQ(SimulateClose(display, alert), B_OK);
	std::vector<DisplayEvent> taken = events.Take();
	ASSERT_EQ(taken.size(), 1u);
	ASSERT_TRUE(std::holds_alternative<AlertButtonPressedEvent>(taken[0]));
	EXPECT_EQ(std::get<AlertButtonPressedEvent>(taken[0]).button, 1);

	display.Send(CloseAlertCommand{alert});
	EXPECT_EQ(display.SaveWindowImage(alert, path.c_str()), B_BAD_VALUE);
}


// The resident memory of this process, in bytes.
size_t
ResidentBytes()
{
	long pages = 0;
	long resident = 0;
	FILE* statm = fopen("/proc/self/statm", "r");
	if (statm != nullptr) {
		if (fscanf(statm, "%ld %ld", &pages, &resident) != 2)
			resident = 0;
		fclose(statm);
	}
	return (size_t)resident * (size_t)sysconf(_SC_PAGESIZE);
}


TEST(DisplayAlertTest, AnyTextFitsTwoThirdsOfTheScreenAtABoundedCost)
{
	BPrivate::Display& display = BPrivate::Display::Default();
	// Asked on the display thread through the display's own hand-over,
	// which the thread checker sees (Qt's queued calls it does not).
	QSize screen;
	ASSERT_EQ(display.CallWithServer([&screen](BPrivate::DisplayServer&) {
		screen = QGuiApplication::primaryScreen()->availableGeometry().size();
		return B_OK;
	}), B_OK);
	ASSERT_GT(screen.height(), 100);
	std::string words;
	for (int i = 0; i < 4000; i++)
		words += "word" + std::to_string(i) + " ";
	const std::string texts[] = {
		std::string(64 * 1024, 'x'),
		words,
		std::string(16000, '\n'),
		"http://evil.example/" + std::string(16000, 'a') + "?x=1",
	};
	const size_t before = ResidentBytes();
	for (const std::string& text : texts) {
		int32 alert = NewToken();
		ShowAlertCommand show;
		show.window = alert;
		show.title = "--";
		show.text = text;
		show.buttons = {" OK "};
		show.font = FontSpec{"Noto Sans", "Regular", 12};
		// As tall as the kit lays a text of that many lines out.
		show.frame = Frame(100, 100, 410, 100 + 16.0f * text.size() / 30);
		display.Send(show);

		std::string path = std::string(testing::TempDir()) + "long-alert-"
			+ std::to_string(getpid()) + ".png";
		ASSERT_EQ(display.SaveWindowImage(alert, path.c_str()), B_OK);
		QImage image(QString::fromStdString(path));
		unlink(path.c_str());
		ASSERT_FALSE(image.isNull());
		EXPECT_LE(image.width(), screen.width() * 2 / 3) << text.substr(0, 40);
		EXPECT_LE(image.height(), screen.height() * 2 / 3) << text.substr(0, 40);
		display.Send(CloseAlertCommand{alert});
		display.Sync();
	}
	// A word-wrapped label grew with the square of the text: 3.5 GB for
	// 16,000 characters.
	EXPECT_LT(ResidentBytes(), before + (64u << 20));
}


TEST(DisplayImageTest, RefusesUnknownWindowsAndUnwritablePaths)
{
	BPrivate::Display& display = BPrivate::Display::Default();
	EXPECT_EQ(display.SaveWindowImage(987654, "/tmp/never.png"), B_BAD_VALUE);
	EXPECT_EQ(display.SaveWindowImage(1, nullptr), B_BAD_VALUE);

	int32 window = NewToken();
	WindowState state;
	state.frame = Frame(0, 0, 9, 9);
	display.Send(CreateWindowCommand{window, state});
	EXPECT_EQ(display.SaveWindowImage(window, "/nonexistent-dir/x.png"),
		B_ENTRY_NOT_FOUND);
	// Qt's image writer took a full device for a success.
	EXPECT_EQ(display.SaveWindowImage(window, "/dev/full"), B_DEVICE_FULL);
	display.Send(DestroyWindowCommand{window});
}


TEST(DisplayMetricsTest, MeasuresAsItDrawsFromAnyThread)
{
	BPrivate::Display& display = BPrivate::Display::Default();
	FontSpec plain{"Noto Sans", "Regular", 12};
	FontSpec bold{"Noto Sans", "Bold", 12};
	FontSpec large{"Noto Sans", "Regular", 24};

	float width = display.StringWidth(plain, "Choose: ");
	EXPECT_GT(width, 20.0f);
	EXPECT_LT(width, 80.0f);
	EXPECT_EQ(display.StringWidth(plain, ""), 0.0f);
	EXPECT_EQ(display.StringWidth(plain, nullptr), 0.0f);
	EXPECT_GT(display.StringWidth(plain, "Choose: x"), width);
	EXPECT_GE(display.StringWidth(bold, "Choose: "), width);
	EXPECT_NEAR(display.StringWidth(large, "Choose: "), 2 * width, 3.0f);
	// Each font keeps its own width of the same text.
	EXPECT_EQ(display.StringWidth(plain, "Choose: "), width);

	float ascent = 0, descent = 0, leading = -1;
	display.GetFontHeight(plain, &ascent, &descent, &leading);
	EXPECT_GT(ascent, 8.0f);
	EXPECT_LT(ascent, 16.0f);
	EXPECT_GT(descent, 1.0f);
	EXPECT_GE(leading, 0.0f);

	// Every thread measures the same.
	std::vector<std::thread> threads;
	std::atomic<int> mismatches{0};
	for (int i = 0; i < 4; i++) {
		threads.emplace_back([&]() {
			for (int j = 0; j < 200; j++) {
				if (display.StringWidth(plain, "Choose: ") != width)
					mismatches++;
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(mismatches.load(), 0);
}


TEST(DisplayStartTest, WithoutAUsableDisplayExitsWithAClearMessage)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Nothing to open at all, and an X display that is not there.
	EXPECT_EXIT({
		unsetenv("QT_QPA_PLATFORM");
		unsetenv("DISPLAY");
		unsetenv("WAYLAND_DISPLAY");
		BPrivate::Display::Default();
	}, testing::ExitedWithCode(1), "no display available");
	EXPECT_EXIT({
		setenv("QT_QPA_PLATFORM", "xcb", 1);
		setenv("DISPLAY", ":32767", 1);
		BPrivate::Display::Default();
	}, testing::ExitedWithCode(1), "cannot open the display .*\n"
		"No display answers at what the environment names .*DISPLAY=:32767");
}


TEST(DisplayStartTest, ProcessExitsCleanlyWhileTheDisplayRuns)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT({
		BPrivate::Display& display = BPrivate::Display::Default();
		WindowState state;
		state.title = "left open";
		state.frame = Frame(10, 10, 109, 109);
		display.Send(CreateWindowCommand{42, state});
		display.Send(ShowWindowCommand{42});
		display.Sync();
		exit(3);
	}, testing::ExitedWithCode(3), "");
}


}	// namespace
