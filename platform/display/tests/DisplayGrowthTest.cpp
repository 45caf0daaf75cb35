// A window that grows view by view, as a scan fills one, against a window
// made at its final size: the display draws most views from their parent's
// paint, and must show exactly what it showed when each view was a widget
// painted on its own, and keep their input working. A window grown taller
// than its screen stays on it and scrolls.
#include "Display.h"
#include "SimulatedInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace BPrivate;


namespace {


// Work for the display's thread, made before the display thread starts.
struct Handover {
	std::mutex lock;
	std::condition_variable finished;
	std::function<void()> work;
	bool done = false;
};
Handover sHandover;


// Runs work on the display's thread and waits until it is done. The work
// goes over under a lock of ours, not inside the posted call: Qt's queue is
// synchronised in its own code, where the thread checker cannot see it.
void
OnDisplayThread(std::function<void()> work)
{
	BPrivate::Display::Default();
	std::unique_lock<std::mutex> guard(sHandover.lock);
	sHandover.work = std::move(work);
	sHandover.done = false;
	guard.unlock();
	QMetaObject::invokeMethod(qApp, []() {
		std::function<void()> pending;
		{
			std::lock_guard<std::mutex> taken(sHandover.lock);
			pending = std::move(sHandover.work);
		}
		pending();
		{
			std::lock_guard<std::mutex> ended(sHandover.lock);
			sHandover.done = true;
		}
		sHandover.finished.notify_all();
	}, Qt::QueuedConnection);
	guard.lock();
	sHandover.finished.wait(guard, []() { return sHandover.done; });
}


std::atomic<int32> sNextToken{50000};


int32
NewToken()
{
	return sNextToken++;
}


const ColorSpec kBack = {226, 236, 226, 255};
const float kWidth = 400;
// Taller than the offscreen platform's screen, so that part of the window
// lies beyond it.
const int kRows = 40;
const float kRowHeight = 25;


ViewState
MakeView(ViewKind kind, const char* name, FrameSpec frame,
	ColorSpec viewColor = kBack)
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


float
WindowHeight(int rows)
{
	return 40 + rows * kRowHeight;
}


// Records the clicks the display hands to its sink.
class ClickLog {
public:
	ClickLog()
	{
		BPrivate::Display::Default().SetInputSink([this](const DisplayEvent& event) {
			if (auto click = std::get_if<ViewClickedEvent>(&event)) {
				std::lock_guard<std::mutex> guard(fLock);
				fClicked.push_back(click->view);
			}
		});
	}

	~ClickLog()
	{
		BPrivate::Display::Default().SetInputSink(nullptr);
	}

	std::vector<int32> Take()
	{
		std::lock_guard<std::mutex> guard(fLock);
		std::vector<int32> clicked;
		clicked.swap(fClicked);
		return clicked;
	}

private:
	std::mutex fLock;
	std::vector<int32> fClicked;
};


// A window laid out as the action window is: a box that follows the
// window's size, a header, a row of a string view and a button per entry,
// and a few views the display paints as widgets of their own (a check box,
// a text field) with views over and under them.
class GrowingWindow {
public:
	GrowingWindow(float top, int rows)
		:
		fWindow(NewToken()),
		fTop(top)
	{
		WindowState window;
		window.title = _Title();
		window.frame = _Frame(rows);
		window.type = 1;
		window.flags = 0x40;
		Send(CreateWindowCommand{fWindow, window});

		fBox = _Add(0, MakeView(ViewKind::kBox, "back", _BoxFrame(rows)));
		ViewState header = MakeView(ViewKind::kStringView, "header",
			{10, 5, 300, 25});
		header.text = "/a/folder/of/files/with/a/long/name";
		header.high = {0, 0, 160, 255};
		_Add(fBox, header);

		// A plain view with a string view above it and one under it, each
		// overlapping it, and a labelled box beside them: views the display
		// paints as widgets of their own. (No text field: whether it has
		// the focus depends on which window the platform made active.)
		ViewState under = MakeView(ViewKind::kStringView, "under",
			{300, 2, 390, 18}, {200, 0, 0, 255});
		_Add(fBox, under);
		_Add(fBox, MakeView(ViewKind::kPlain, "plain", {310, 8, 390, 30},
			{0, 160, 0, 255}));
		ViewState over = MakeView(ViewKind::kStringView, "over",
			{360, 20, 395, 36}, {0, 0, 200, 255});
		_Add(fBox, over);
		ViewState box = MakeView(ViewKind::kBox, "box", {310, 40, 390, 60});
		box.label = "Box";
		box.border = kBorderPlain;
		_Add(fBox, box);
		// Over the string view under the plain view, and so over a view
		// that Qt paints too.
		_Add(fBox, MakeView(ViewKind::kStringView, "top", {290, 0, 303, 5},
			{220, 220, 0, 255}));
	}

	~GrowingWindow()
	{
		Send(DestroyWindowCommand{fWindow});
		BPrivate::Display::Default().Sync();
	}

	int32 Token() const { return fWindow; }

	void Show()
	{
		Send(ShowWindowCommand{fWindow});
		BPrivate::Display::Default().Sync();
	}

	// One row: a label and a button, each added, then the button sized and
	// the window grown to hold it, as the scan does.
	int32 AddRow(int row)
	{
		float top = 30 + row * kRowHeight;
		ViewState label = MakeView(ViewKind::kStringView, "label",
			{10, top, 120, top + 20});
		label.text = "Entry " + std::to_string(row);
		_Add(fBox, label);

		ViewState button = MakeView(ViewKind::kButton, "button",
			{130, top, 200, top + 20});
		button.label = "Look up " + std::to_string(row);
		int32 token = _Add(fBox, button);
		button.frame = {130, top, 280, top + 22};
		Send(SetViewFrameCommand{fWindow, token, button.frame});
		return token;
	}

	// Rows added one by one, each drawn before the next, as a scan with
	// the display keeping up adds them; their buttons.
	std::vector<int32> GrowRowByRow(int rows)
	{
		std::vector<int32> buttons;
		for (int row = 0; row < rows; row++) {
			buttons.push_back(AddRow(row));
			GrowTo(row + 1);
			BPrivate::Display::Default().Sync();
		}
		return buttons;
	}

	void MoveTo(float top, int rows)
	{
		fTop = top;
		Send(SetWindowFrameCommand{fWindow, _Frame(rows)});
	}

	void GrowTo(int rows)
	{
		Send(SetWindowFrameCommand{fWindow, _Frame(rows)});
		Send(SetViewFrameCommand{fWindow, fBox, _BoxFrame(rows)});
	}

	// The window as it is on the screen: what the display last painted
	// into it, read on the display's thread.
	QImage OnScreen() const
	{
		QImage image;
		OnTopLevel([&image](QWidget* widget) {
			image = widget->screen()->grabWindow(widget->winId()).toImage();
		});
		return image.convertToFormat(QImage::Format_RGB32);
	}

	// Works the window's vertical scroll bar on the display's thread.
	void OnScrollBar(const std::function<void(QScrollBar*)>& work) const
	{
		OnTopLevel([&work](QWidget* widget) {
			QScrollArea* area = widget->findChild<QScrollArea*>();
			ASSERT_NE(area, nullptr);
			work(area->verticalScrollBar());
		});
	}

	void OnTopLevel(const std::function<void(QWidget*)>& work) const
	{
		std::string title = _Title();
		OnDisplayThread([&work, &title]() {
			for (QWidget* widget : QApplication::topLevelWidgets()) {
				if (widget->windowTitle().toStdString() == title)
					work(widget);
			}
		});
	}

	// The window painted afresh, as a shot of it is.
	QImage Shot() const
	{
		std::string path = std::string(testing::TempDir()) + "growth-"
			+ std::to_string(getpid()) + "-" + std::to_string(fWindow)
			+ ".png";
		EXPECT_EQ(BPrivate::Display::Default().SaveWindowImage(fWindow, path.c_str()),
			B_OK);
		QImage image(QString::fromStdString(path));
		unlink(path.c_str());
		return image.convertToFormat(QImage::Format_RGB32);
	}

	static void Send(DisplayCommand command)
	{
		BPrivate::Display::Default().Send(std::move(command));
	}

private:
	std::string _Title() const
	{
		return "Growth " + std::to_string(fWindow);
	}

	FrameSpec _Frame(int rows) const
	{
		return {100, fTop, 100 + kWidth - 1, fTop + WindowHeight(rows) - 1};
	}

	static FrameSpec _BoxFrame(int rows)
	{
		return {0, 0, kWidth - 1, WindowHeight(rows) - 1};
	}

	int32 _Add(int32 parent, const ViewState& state)
	{
		int32 token = NewToken();
		Send(CreateViewCommand{fWindow, token, parent, -1, state});
		return token;
	}

	int32 fWindow;
	float fTop;
	int32 fBox = 0;
};


// The lowest row of the screens, in screen coordinates.
int
DesktopBottom()
{
	int bottom = 0;
	OnDisplayThread([&bottom]() {
		bottom = QGuiApplication::primaryScreen()->virtualGeometry().bottom();
	});
	return bottom;
}


// The first row whose pixels differ, or -1.
int
FirstDifferentRow(const QImage& one, const QImage& other)
{
	if (one.size() != other.size())
		return 0;
	for (int y = 0; y < one.height(); y++) {
		for (int x = 0; x < one.width(); x++) {
			if (one.pixel(x, y) != other.pixel(x, y))
				return y;
		}
	}
	return -1;
}


TEST(DisplayGrowthTest, AWindowGrownRowByRowShowsWhatOneMadeAtItsSizeShows)
{
	const int top = 100;
	const int roomOnScreen = DesktopBottom() + 1 - top;
	ASSERT_LT(roomOnScreen, WindowHeight(kRows));

	GrowingWindow grown(top, 0);
	grown.Show();
	grown.GrowRowByRow(kRows);
	GrowingWindow made(top, kRows);
	for (int row = 0; row < kRows; row++)
		made.AddRow(row);
	made.Show();
	QImage madeImage = made.Shot();
	ASSERT_FALSE(madeImage.isNull());
	EXPECT_EQ(madeImage.height(), WindowHeight(kRows));
	// An image of the window has all of it, beyond the screen too.
	EXPECT_EQ(FirstDifferentRow(grown.Shot(), madeImage), -1);

	// On the screen the window ends where the screen does, its content
	// as in the image ...
	QImage grownImage = grown.OnScreen();
	ASSERT_EQ(grownImage.height(), roomOnScreen);
	ASSERT_GT(grownImage.width(), kWidth);
	const int shownRows = grownImage.height();
	EXPECT_EQ(FirstDifferentRow(grownImage.copy(0, 0, kWidth, shownRows),
		madeImage.copy(0, 0, kWidth, shownRows)), -1);
	// ... and the rest is painted once scrolled into view.
	grown.OnScrollBar([](QScrollBar* bar) { bar->setValue(bar->maximum()); });
	BPrivate::Display::Default().Sync();
	EXPECT_EQ(FirstDifferentRow(grown.OnScreen().copy(0, 0, kWidth, shownRows),
		madeImage.copy(0, madeImage.height() - shownRows, kWidth,
			shownRows)), -1);
	grown.OnScrollBar([](QScrollBar* bar) { bar->setValue(0); });

	// Stacking holds where views drawn by their parent and widgets of
	// their own overlap: the string view above the plain view covers it,
	// the one under it is covered, and the one over that covers it.
	EXPECT_EQ(grownImage.pixelColor(380, 25), QColor(0, 0, 200));
	EXPECT_EQ(grownImage.pixelColor(350, 12), QColor(0, 160, 0));
	EXPECT_EQ(grownImage.pixelColor(302, 10), QColor(200, 0, 0));
	EXPECT_EQ(grownImage.pixelColor(302, 4), QColor(220, 220, 0));
}


// Relabels, hides, removes and moves a button each of the twelve rows'.
void
ChangeButtons(int32 window, const std::vector<int32>& buttons)
{
	ViewState relabelled = MakeView(ViewKind::kButton, "button",
		{130, 30 + 5 * kRowHeight, 280, 52 + 5 * kRowHeight});
	relabelled.label = "Changed";
	GrowingWindow::Send(UpdateViewCommand{window, buttons[5],
		kViewFieldLabel, relabelled});
	relabelled.hidden = true;
	GrowingWindow::Send(UpdateViewCommand{window, buttons[7],
		kViewFieldHidden, relabelled});
	GrowingWindow::Send(RemoveViewCommand{window, buttons[9]});
	GrowingWindow::Send(SetViewFrameCommand{window, buttons[11],
		{150, 30 + 11 * kRowHeight, 300, 52 + 11 * kRowHeight}});
}


// Counts the times a widget is shown and painted; made on the display's
// thread, a child of the widget it watches.
class ShowsAndPaints : public QObject {
public:
	explicit ShowsAndPaints(QWidget* watched)
		:
		QObject(watched)
	{
		watched->installEventFilter(this);
	}

	int shows = 0;
	int paints = 0;

protected:
	bool eventFilter(QObject* watched, QEvent* event) override
	{
		if (event->type() == QEvent::Show)
			shows++;
		else if (event->type() == QEvent::Paint)
			paints++;
		return QObject::eventFilter(watched, event);
	}
};


TEST(DisplayGrowthTest, AWindowThatFitsItsScreenNeverShowsAScrollBar)
{
	// Made taller than a widget's first size, shown, then grown row by row
	// to the screen's edge: the scroll bar, which covers the content's
	// right edge, must not come up for a moment with each change.
	const int top = 20;
	const int rows = (DesktopBottom() + 1 - top - WindowHeight(0))
		/ (int)kRowHeight;
	ASSERT_GT(rows, 4);
	GrowingWindow window(top, 3);
	ShowsAndPaints* bar = nullptr;
	window.OnScrollBar([&bar](QScrollBar* scrollBar) {
		bar = new ShowsAndPaints(scrollBar);
	});
	window.Show();
	for (int row = 0; row < rows; row++) {
		window.AddRow(row);
		window.GrowTo(row + 1);
		BPrivate::Display::Default().Sync();
	}
	window.OnScrollBar([bar](QScrollBar* scrollBar) {
		EXPECT_EQ(bar->shows, 0);
		EXPECT_EQ(bar->paints, 0);
		EXPECT_FALSE(scrollBar->isVisible());
	});

	// One row more and it is cut to the screen: the bar comes and is drawn.
	window.AddRow(rows);
	window.GrowTo(rows + 1);
	BPrivate::Display::Default().Sync();
	window.OnScrollBar([bar](QScrollBar* scrollBar) {
		EXPECT_EQ(bar->shows, 1);
		EXPECT_GT(bar->paints, 0);
		EXPECT_TRUE(scrollBar->isVisible());
	});

	// Made smaller, to its screen and then to a few rows, it takes the
	// bar down and does not bring it up again on the way.
	window.GrowTo(rows);
	BPrivate::Display::Default().Sync();
	window.OnScrollBar([](QScrollBar* scrollBar) {
		EXPECT_FALSE(scrollBar->isVisible());
	});
	window.GrowTo(3);
	BPrivate::Display::Default().Sync();
	window.OnScrollBar([bar](QScrollBar* scrollBar) {
		EXPECT_EQ(bar->shows, 1);
		EXPECT_FALSE(scrollBar->isVisible());
	});
}


TEST(DisplayGrowthTest, ATallWindowScrollsByWheelKeyboardAndClicks)
{
	// Taller than its screen wherever it stands.
	ClickLog clicks;
	const int rows = DesktopBottom() / (int)kRowHeight + 10;
	GrowingWindow window(0, 0);
	window.Show();
	std::vector<int32> buttons = window.GrowRowByRow(rows);
	clicks.Take();

	int maximum = 0;
	window.OnScrollBar([&maximum](QScrollBar* bar) {
		maximum = bar->maximum();
		EXPECT_TRUE(bar->isVisible());
	});
	ASSERT_GT(maximum, 0);

	// The bar, drawn in bands, looks as the application's style draws it
	// whole, its handle half way down.
	window.OnScrollBar([](QScrollBar* bar) {
		bar->setValue(bar->maximum() / 2);
		QStyle* banding = bar->style();
		ASSERT_NE(banding, QApplication::style());
		const QImage banded = bar->grab().toImage();
		bar->setStyle(QApplication::style());
		const QImage whole = bar->grab().toImage();
		bar->setStyle(banding);
		bar->setValue(0);
		EXPECT_GT(whole.height(), 200);
		EXPECT_NE(whole.pixel(whole.width() / 2, 0),
			whole.pixel(whole.width() / 2, whole.height() / 2));
		EXPECT_TRUE(banded == whole);
	});

	// The wheel over the content, as over any view in it.
	int scrolled = 0;
	window.OnTopLevel([&scrolled](QWidget* widget) {
		QScrollArea* area = widget->findChild<QScrollArea*>();
		QWheelEvent wheel(QPointF(50, 50), area->mapToGlobal(QPointF(50, 50)),
			QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
			Qt::NoScrollPhase, false);
		QApplication::sendEvent(area->viewport(), &wheel);
		scrolled = area->verticalScrollBar()->value();
	});
	EXPECT_GT(scrolled, 0);

	// Page Down on a button: the button leaves it to the window.
	window.OnTopLevel([](QWidget* widget) {
		QScrollArea* area = widget->findChild<QScrollArea*>();
		QPushButton* button = area->findChild<QPushButton*>();
		ASSERT_NE(button, nullptr);
		const int before = area->verticalScrollBar()->value();
		QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
		QApplication::sendEvent(button, &pageDown);
		EXPECT_GT(area->verticalScrollBar()->value(), before);
		area->verticalScrollBar()->setValue(0);
	});

	// A click on the last button, in the kit's coordinates, reaches it.
	float last = 30 + (rows - 1) * kRowHeight + 10;
	ASSERT_EQ(SimulateClick(BPrivate::Display::Default(), window.Token(), 200,
		last), B_OK);
	EXPECT_EQ(clicks.Take(), std::vector<int32>{buttons.back()});
}


TEST(DisplayGrowthTest, ViewsChangedAfterTheWindowGrewAreShownAsChanged)
{
	// Each change made once the window has grown must reach the screen
	// image: compared with a window made with the change from the start.
	GrowingWindow grown(100, 0);
	grown.Show();
	std::vector<int32> buttons = grown.GrowRowByRow(12);
	ChangeButtons(grown.Token(), buttons);
	BPrivate::Display::Default().Sync();
	QImage grownImage = grown.OnScreen();

	GrowingWindow made(100, 12);
	std::vector<int32> madeButtons;
	for (int row = 0; row < 12; row++)
		madeButtons.push_back(made.AddRow(row));
	ChangeButtons(made.Token(), madeButtons);
	made.Show();
	QImage madeImage = made.Shot();
	ASSERT_EQ(grownImage.size(), madeImage.size());
	EXPECT_EQ(FirstDifferentRow(grownImage, madeImage), -1);
}


TEST(DisplayGrowthTest, ButtonsOfAGrownWindowTakeClicksAndShowTheirFocus)
{
	ClickLog clicks;
	GrowingWindow window(50, 0);
	window.Show();
	std::vector<int32> buttons = window.GrowRowByRow(10);
	clicks.Take();
	BPrivate::Display& display = BPrivate::Display::Default();

	float middle = 30 + 6 * kRowHeight + 10;
	ASSERT_EQ(SimulateClick(display, window.Token(), 200, middle), B_OK);
	EXPECT_EQ(clicks.Take(), std::vector<int32>{buttons[6]});

	// The Tab key takes the focus on to the next button, whose focus
	// frame shows; nothing outside the two buttons changes.
	ASSERT_EQ(SimulateTyping(display, window.Token(), "", kTabKey),
		B_OK);
	QImage before = window.OnScreen();
	ASSERT_EQ(SimulateTyping(display, window.Token(), "", kTabKey),
		B_OK);
	QImage focused = window.OnScreen();
	const int firstRow = 30 + 7 * kRowHeight;
	const int endRow = 30 + 9 * kRowHeight;
	int changedRow = FirstDifferentRow(before, focused);
	EXPECT_GE(changedRow, firstRow);
	EXPECT_LT(changedRow, endRow);
	EXPECT_EQ(before.copy(0, endRow, before.width(), before.height() - endRow),
		focused.copy(0, endRow, focused.width(), focused.height() - endRow));
	EXPECT_TRUE(clicks.Take().empty());
}


}	// namespace
