#include "Display.h"

#include "DisplayConversions.h"
#include "DisplayProblem.h"
#include "DisplayQueue.h"
#include "DisplayServer.h"
#include "DisplayWindow.h"
#include "PanelPalette.h"
#include "TextWidthMeter.h"
#include "ViewAccessibility.h"
#include "WindowSystemInput.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointingDevice>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <EndedThreads.h>


namespace BPrivate {


// The kits' plain and bold fonts (be_plain_font, be_bold_font), in which
// nearly all text is measured and drawn.
static const FontSpec kPlainFont{"Noto Sans", "Regular", 12.0f};
static const FontSpec kBoldFont{"Noto Sans", "Bold", 12.0f};


// True when Qt has a platform to open: one named outright, or an X or
// Wayland display in the environment.
static bool
DisplayConfigured()
{
	for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
		const char* value = getenv(name);
		if (value != nullptr && value[0] != '\0')
			return true;
	}
	return false;
}


// The display's life, in order. Each state is entered once, in this order,
// under fStateLock, and announced on fStateChanged; no other flag says how
// far the display is.
//
//   kOpening      Start(): the display thread makes the QApplication, and a
//                 thread of its own reads fontconfig's configuration beside
//                 it (the display thread joins it before it loads fonts).
//   kFontsLoaded  display thread: Qt's font database is loaded; any thread
//                 may measure text from here on.
//   kReady        display thread: the server exists and applies what was
//                 sent; Default() and WaitUntilOpen() return at once.
//   kStopping     Shutdown(), at exit, on any thread but the display's: the
//                 quit command is on its way (skipped when the event loop
//                 ended by itself).
//   kStopped      display thread: every Qt object is gone; the thread stays,
//                 waiting for nothing, until the process ends (Qt's
//                 process-wide objects still use its data at exit).
//
// Beside the state, under the same lock: the promise Open() makes, that the
// process waits for kReady before it exits (so that threads may go on from
// kFontsLoaded: Qt is never torn down while it is being set up), and the
// server, which other threads wake while it exists.
//
// Locks: under fStateLock only the server's wake-up lock is taken (a push
// wakes the server with it held, so that the server is not deleted under
// the wake-up); fMetricsLock, fSinkLock and the queue's lock are taken
// alone.
class Display::Private {
public:
	enum State {
		kOpening,
		kFontsLoaded,
		kReady,
		kStopping,
		kStopped
	};

			void				Start();
			void				WaitUntilReady(bool preparingFonts);
			void				Run();
			void				Shutdown();
			void				_WarmUp();
			void				_AnnounceFontDatabase();
			static void			_PrepareFontsOfThisThread();
			// With fMetricsLock held; NULL once the display is gone.
			TextWidthMeter*		_Metrics(const FontSpec& font);
			// With fStateLock held.
			void				_Enter(State state);

			void				Emit(const DisplayEvent& event);
			void				Push(DisplayQueueEntry entry);
			status_t			Call(std::function<status_t()> call);

			DisplayQueue		fQueue;
			std::thread::id		fThreadId;
			std::thread			fFontconfigThread;

			std::mutex			fStateLock;
			std::condition_variable fStateChanged;
			// Written under fStateLock only; read without it by the callers
			// that find the display ready.
			std::atomic<State>	fState{kOpening};
			bool				fOpenedAhead = false;
			DisplayServer*		fServer = nullptr;

			std::mutex			fSinkLock;
			std::function<void(const DisplayEvent&)> fSink;

			// Text metrics are taken in the callers' threads; they need the
			// QApplication's font database, so they start once it is loaded
			// and stop when the QApplication goes.
			std::mutex			fMetricsLock;
			bool				fMetricsAvailable = false;
			std::map<std::tuple<std::string, std::string, float>,
				TextWidthMeter> fMetrics;
};


static Display* sDisplay = nullptr;
static Display::Private* sDisplayPrivate = nullptr;
static std::once_flag sDisplayOnce;
static std::once_flag sImageWriterMade;

// Qt's own fatal messages while the display opens mean it cannot be opened.
static QtMessageHandler sPreviousHandler = nullptr;
static std::atomic<bool> sOpening{false};
static QString sOpeningProblem;


static void
OpeningMessageHandler(QtMsgType type, const QMessageLogContext& context,
	const QString& message)
{
	if (sOpening.load()) {
		// Qt tells why a platform cannot be opened in warnings, then gives
		// up with a fatal message about plugins: tell the first, briefly.
		if (type == QtFatalMsg) {
			QString reason = sOpeningProblem.isEmpty()
				? message.section('\n', 0, 0) : sOpeningProblem;
			ReportDisplayProblem(DisplayProblemText(
				reason.toLocal8Bit().constData(), true));
			// The thread that read fontconfig's configuration beside the
			// opening has ended or is about to: the process ends after it.
			if (sDisplayPrivate != nullptr
				&& sDisplayPrivate->fFontconfigThread.joinable())
				sDisplayPrivate->fFontconfigThread.join();
			_exit(1);
		}
		if (context.category != nullptr
			&& QByteArray(context.category).startsWith("qt.qpa")) {
			if (sOpeningProblem.isEmpty())
				sOpeningProblem = message;
			return;
		}
	}
	// The headless platform says so for every window feature it lacks
	// (raising, grabbing the keyboard, size hints); nothing is wrong.
	if (type == QtWarningMsg
		&& message.startsWith("This plugin does not support"))
		return;
	if (sPreviousHandler != nullptr)
		sPreviousHandler(type, context, message);
}


static void
ShutDownAtExit()
{
	// A window's thread that has ended may still be destroying its own
	// font cache: Qt's objects must outlive that.
	BPrivate::JoinEndedThreads();
	if (sDisplayPrivate != nullptr)
		sDisplayPrivate->Shutdown();
}


void
Display::_Launch()
{
	std::call_once(sDisplayOnce, []() {
		if (!DisplayConfigured()) {
			ReportDisplayProblem(DisplayProblemText("", false));
			exit(1);
		}
		Display* display = new Display;
		sDisplayPrivate = display->fPrivate;
		display->fPrivate->Start();
		sDisplay = display;
	});
}


Display&
Display::Default()
{
	_Launch();
	sDisplay->fPrivate->WaitUntilReady(true);
	return *sDisplay;
}


bool
Display::Open()
{
	if (!DisplayConfigured())
		return false;
	_Launch();
	std::lock_guard<std::mutex> guard(sDisplay->fPrivate->fStateLock);
	sDisplay->fPrivate->fOpenedAhead = true;
	return true;
}


void
Display::WaitUntilOpen()
{
	_Launch();
	sDisplay->fPrivate->WaitUntilReady(false);
}


Display::Display()
	:
	fPrivate(new Private)
{
}


Display::~Display()
{
	// The display lives as long as the process.
}


void
Display::Send(DisplayCommand command)
{
	DisplayQueueEntry entry;
	entry.command = std::move(command);
	fPrivate->Push(std::move(entry));
}


void
Display::Sync()
{
	if (IsDisplayThread())
		return;
	fPrivate->Call([this]() {
		fPrivate->fServer->PaintAll();
		return B_OK;
	});
}


void
Display::SetInputSink(std::function<void(const DisplayEvent&)> sink)
{
	std::lock_guard<std::mutex> guard(fPrivate->fSinkLock);
	fPrivate->fSink = std::move(sink);
}


float
Display::StringWidth(const FontSpec& font, const char* text)
{
	if (text == nullptr || text[0] == '\0')
		return 0.0f;
	std::lock_guard<std::mutex> guard(fPrivate->fMetricsLock);
	TextWidthMeter* meter = fPrivate->_Metrics(font);
	if (meter == nullptr)
		return 0.0f;
	return meter->Width(text);
}


void
Display::GetFontHeight(const FontSpec& font, float* ascent, float* descent,
	float* leading)
{
	float values[3] = {0, 0, 0};
	{
		std::lock_guard<std::mutex> guard(fPrivate->fMetricsLock);
		if (const TextWidthMeter* meter = fPrivate->_Metrics(font)) {
			const QFontMetricsF& metrics = meter->Metrics();
			values[0] = (float)metrics.ascent();
			values[1] = (float)metrics.descent();
			values[2] = (float)metrics.leading();
		}
	}
	if (ascent != nullptr)
		*ascent = values[0];
	if (descent != nullptr)
		*descent = values[1];
	if (leading != nullptr)
		*leading = values[2];
}


namespace {

// Writes the bytes to path, every error told: Qt's image writer reports
// success for a file it could not write (a full disk, /dev/full, a file of
// /proc) and leaves an empty file. A file this call made is removed again
// when the write fails. Never waits for a reader of a pipe.
status_t
WriteImageFile(const char* path, const QByteArray& bytes)
{
	struct stat before;
	const bool existed = stat(path, &before) == 0;
	int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY
		| O_NONBLOCK, 0644);
	if (fd < 0)
		return B_FROM_POSIX_ERROR(errno);
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

	int error = 0;
	const char* data = bytes.constData();
	size_t left = size_t(bytes.size());
	while (left > 0 && error == 0) {
		ssize_t written = write(fd, data, left);
		if (written < 0 && errno != EINTR)
			error = errno;
		else if (written > 0) {
			data += written;
			left -= size_t(written);
		}
	}
	// A full disk may show only once the data are flushed (only a file's
	// are: a device may not be flushable).
	struct stat info;
	if (error == 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
		&& fsync(fd) != 0)
		error = errno;
	if (close(fd) != 0 && error == 0 && errno != EINTR)
		error = errno;
	if (error == 0)
		return B_OK;
	if (!existed)
		unlink(path);
	// B_BAD_VALUE stands for an unknown window.
	return error == EINVAL ? B_IO_ERROR : B_FROM_POSIX_ERROR(error);
}

}	// namespace


status_t
Display::SaveWindowImage(int32 windowToken, const char* path)
{
	if (path == nullptr || path[0] == '\0' || IsDisplayThread())
		return B_BAD_VALUE;
	QByteArray png;
	status_t status = fPrivate->Call([this, windowToken, &png]() {
		fPrivate->fServer->PaintAll();
		QWidget* window = fPrivate->fServer->FindTopLevel(windowToken);
		if (window == nullptr)
			return B_BAD_VALUE;
		// An image of a window holds all of its content, scrolled out of
		// view or not.
		if (DisplayWindow* content = fPrivate->fServer->FindWindow(windowToken))
			window = content->Content();
		QPixmap image = window->grab();
		QBuffer buffer(&png);
		bool encoded = !image.isNull() && buffer.open(QIODevice::WriteOnly)
			&& image.save(&buffer, "PNG");
		// The first save made the image writer's process-wide objects:
		// registered again, the exit hook runs before they go.
		std::call_once(sImageWriterMade, []() { atexit(ShutDownAtExit); });
		return encoded && !png.isEmpty() ? B_OK : B_ERROR;
	});
	if (status != B_OK)
		return status;
	return WriteImageFile(path, png);
}


bool
Display::IsDisplayThread() const
{
	return std::this_thread::get_id() == fPrivate->fThreadId;
}


status_t
Display::CallWithServer(std::function<status_t(DisplayServer& server)> call)
{
	if (IsDisplayThread())
		return B_NOT_ALLOWED;
	return fPrivate->Call([this, call]() { return call(*fPrivate->fServer); });
}


status_t
Display::SendUserKeys(int32 windowToken, const char* keys)
{
	QString sequence = QString::fromUtf8(keys != nullptr ? keys : "");
	return CallWithServer([windowToken, sequence](DisplayServer& server) {
		QWidget* window = server.FindTopLevel(windowToken);
		if (window == nullptr)
			return B_BAD_VALUE;
		if (!WindowSystemInput::PressKeys(window, sequence))
			return B_BAD_TYPE;
		server.PaintAll();
		return B_OK;
	});
}


status_t
Display::SendUserWheel(int32 windowToken, float x, float y, int32 steps)
{
	QPoint where((int)x, (int)y);
	return CallWithServer([windowToken, where, steps](DisplayServer& server) {
		QWidget* window = server.FindTopLevel(windowToken);
		if (window == nullptr)
			return B_BAD_VALUE;
		WindowSystemInput::RollWheel(window, where, steps);
		server.PaintAll();
		return B_OK;
	});
}


status_t
Display::SendUserClick(int32 windowToken, float x, float y)
{
	QPoint where((int)x, (int)y);
	return CallWithServer([windowToken, where](DisplayServer& server) {
		QWidget* window = server.FindTopLevel(windowToken);
		if (window == nullptr)
			return B_BAD_VALUE;
		WindowSystemInput::Click(window, where);
		server.PaintAll();
		return B_OK;
	});
}


// #pragma mark - Private


void
Display::Private::Start()
{
	// Reading fontconfig's configuration is most of what loading Qt's font
	// database costs, and needs nothing of Qt: it goes on beside the
	// making of the QApplication. Qt's own FcInit() then finds it done.
	fFontconfigThread = std::thread([]() { FcInit(); });
	std::thread([this]() { Run(); }).detach();
}


void
Display::Private::WaitUntilReady(bool preparingFonts)
{
	static thread_local bool sFontsPrepared = false;
	if (fState.load(std::memory_order_acquire) >= kReady)
		return;
	std::unique_lock<std::mutex> guard(fStateLock);
	fStateChanged.wait(guard, [this, preparingFonts]() {
		return fState >= kReady || (preparingFonts && fState >= kFontsLoaded);
	});
	if (fState >= kReady)
		return;
	if (!sFontsPrepared) {
		// Qt keeps font engines per thread, and making them (matching the
		// font, opening its face, the shaper's first use) is most of what
		// measuring the first texts costs. A thread that waits for the
		// display is about to draw and measure: it makes its engines while
		// the display still warms up, instead of after.
		guard.unlock();
		_PrepareFontsOfThisThread();
		sFontsPrepared = true;
		guard.lock();
	}
	// Once the process has promised to wait for the display before it
	// exits, a thread that can measure goes on: what it sends waits in the
	// queue until the display is ready.
	if (!fOpenedAhead)
		fStateChanged.wait(guard, [this]() { return fState >= kReady; });
}


void
Display::Private::Run()
{
	fThreadId = std::this_thread::get_id();

	// Qt keeps argc and argv for the application's lifetime.
	static int argc = 1;
	static char name[] = "tandrel";
	static char* argv[] = {name, nullptr};

	sPreviousHandler = qInstallMessageHandler(OpeningMessageHandler);
	sOpening = true;
	QApplication* application = new QApplication(argc, argv);
	sOpening = false;

	application->setQuitOnLastWindowClosed(false);
	// The windows belong to the menu entry Tandrel.desktop: its name is
	// their class (X11) and application id (Wayland), its icon theirs (the
	// theme is read only when a window asks for the icon's pixels).
	QGuiApplication::setApplicationName(QStringLiteral("Tandrel"));
	QGuiApplication::setDesktopFileName(QStringLiteral("Tandrel"));
	QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tandrel")));
	InstallViewAccessibility();
	if (QStyle* style = QStyleFactory::create("Fusion"))
		application->setStyle(style);
	// The kits' colours are light whatever the desktop's theme: so is
	// every colour Qt draws with.
	application->setPalette(PanelPalette::Make());
	// Qt's own texts are in the kits' plain font, so the warm-up's widgets
	// make the font engine that the views use instead of one more.
	application->setFont(MakeQFont(kPlainFont));

	DisplayServer* server = new DisplayServer(fQueue,
		[this](const DisplayEvent& event) { Emit(event); });
	// A new kind of window may have made more of Qt's process-wide objects
	// once painted: registered again, the exit hook runs before they go.
	server->SetAfterFirstPaint([]() { atexit(ShutDownAtExit); });

	_WarmUp();
	atexit(ShutDownAtExit);

	{
		std::lock_guard<std::mutex> guard(fStateLock);
		fServer = server;
		_Enter(kReady);
	}
	// Commands sent before the server existed wait for this wake-up.
	server->Wake();

	application->exec();

	fQueue.Close();
	{
		std::lock_guard<std::mutex> guard(fStateLock);
		fServer = nullptr;
	}
	{
		std::lock_guard<std::mutex> guard(fMetricsLock);
		fMetricsAvailable = false;
		fMetrics.clear();
	}
	delete server;
	delete application;

	std::unique_lock<std::mutex> guard(fStateLock);
	_Enter(kStopped);
	for (;;)
		fStateChanged.wait(guard);
}


TextWidthMeter*
Display::Private::_Metrics(const FontSpec& font)
{
	if (!fMetricsAvailable)
		return nullptr;
	auto key = std::make_tuple(font.family, font.style, font.size);
	auto found = fMetrics.find(key);
	if (found == fMetrics.end())
		found = fMetrics.emplace(key, TextWidthMeter(MakeQFont(font))).first;
	return &found->second;
}


void
Display::Private::_WarmUp()
{
	// Qt makes some of its process-wide objects on first use and has them
	// destroyed at exit in the reverse order of their making. Making them
	// now, before the exit hook is registered, has them outlive the hook
	// that shuts the display down: every kind of widget the display shows,
	// painted, input devices and events, fonts and icons.
	QPointingDevice::primaryPointingDevice();
	QInputDevice::primaryKeyboard();
	{
		QMouseEvent mouse(QEvent::MouseButtonPress, QPointF(), QPointF(),
			Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
		QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
	}
	QWidget window;
	window.resize(60, 60);
	window.setAttribute(Qt::WA_DontShowOnScreen);
	window.winId();
	_AnnounceFontDatabase();
	new QPushButton("a", &window);
	new QCheckBox("b", &window);
	new QLineEdit("c", &window);
	new QLabel("d", &window);
	(new QComboBox(&window))->addItem("e");
	window.style()->standardIcon(QStyle::SP_MessageBoxInformation)
		.pixmap(32, 32);
	window.grab();
	// Accessibility's cache and its list of plugins are made the first time
	// an object's interface is asked for, which a focused widget that goes
	// away does: an object that no factory answers makes both.
	QObject plain;
	QAccessible::queryAccessibleInterface(&plain);
	_PrepareFontsOfThisThread();
	// The image writer is left out: only a saved window image needs it,
	// and encoding one here cost every start more than the rest of the
	// warm-up. SaveWindowImage() registers the exit hook again instead.
}


// Once fontconfig's configuration is loaded (see Start()), loads Qt's font
// database (its list of the fonts), after which other threads can measure
// text, and says so.
void
Display::Private::_AnnounceFontDatabase()
{
	fFontconfigThread.join();
	QFontDatabase::families();
	{
		std::lock_guard<std::mutex> guard(fMetricsLock);
		fMetricsAvailable = true;
	}
	std::lock_guard<std::mutex> guard(fStateLock);
	_Enter(kFontsLoaded);
}


// Makes the calling thread's engines of the kits' plain and bold fonts, and
// has the shaper lay out Latin text in each once.
void
Display::Private::_PrepareFontsOfThisThread()
{
	for (const FontSpec& font : {kPlainFont, kBoldFont}) {
		QFontMetricsF(MakeQFont(font))
			.horizontalAdvance(QStringLiteral("Tandrel"));
	}
}


void
Display::Private::Shutdown()
{
	std::unique_lock<std::mutex> guard(fStateLock);
	// Before kReady there is nothing to take down yet (and what is being
	// set up must not be); the display thread cannot wait for itself.
	if (fState < kReady || std::this_thread::get_id() == fThreadId)
		return;
	if (fState == kReady) {
		_Enter(kStopping);
		guard.unlock();
		DisplayQueueEntry entry;
		entry.command = QuitDisplayCommand{};
		Push(std::move(entry));
		guard.lock();
	}
	fStateChanged.wait(guard, [this]() { return fState == kStopped; });
}


void
Display::Private::_Enter(State state)
{
	fState.store(state, std::memory_order_release);
	fStateChanged.notify_all();
}


void
Display::Private::Emit(const DisplayEvent& event)
{
	std::function<void(const DisplayEvent&)> sink;
	{
		std::lock_guard<std::mutex> guard(fSinkLock);
		sink = fSink;
	}
	if (sink)
		sink(event);
}


void
Display::Private::Push(DisplayQueueEntry entry)
{
	bool wasEmpty = false;
	if (!fQueue.Push(std::move(entry), &wasEmpty) || !wasEmpty)
		return;
	std::lock_guard<std::mutex> guard(fStateLock);
	if (fServer != nullptr)
		fServer->Wake();
}


status_t
Display::Private::Call(std::function<status_t()> call)
{
	DisplayQueueEntry entry;
	entry.call = std::move(call);
	entry.request = std::make_shared<DisplayRequest>();
	std::shared_ptr<DisplayRequest> request = entry.request;
	Push(std::move(entry));
	return request->Wait();
}


}	// namespace BPrivate
