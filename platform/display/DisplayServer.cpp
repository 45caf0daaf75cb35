#include "DisplayServer.h"

#include "AlertWidget.h"
#include "DisplayWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <type_traits>


namespace BPrivate {


// Commands that change a window's views and not the window itself.
template<typename Command>
static constexpr bool
IsViewCommand()
{
	return std::is_same_v<Command, CreateViewCommand>
		|| std::is_same_v<Command, UpdateViewCommand>
		|| std::is_same_v<Command, SetViewFrameCommand>
		|| std::is_same_v<Command, RemoveViewCommand>
		|| std::is_same_v<Command, InvalidateViewCommand>;
}


static const QEvent::Type kWakeEvent
	= (QEvent::Type)QEvent::registerEventType();


DisplayServer::DisplayServer(DisplayQueue& queue, const EventEmitter& emitter)
	:
	fQueue(queue),
	fEmitter(emitter)
{
}


DisplayServer::~DisplayServer()
{
	fAlerts.clear();
	fWindows.clear();
}


void
DisplayServer::Wake()
{
	std::lock_guard<std::mutex> guard(fWakeLock);
	QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
}


bool
DisplayServer::event(QEvent* event)
{
	{
		// Qt's own hand-over of posted events is invisible to thread
		// checkers; this lock makes the wake-up's making visibly happen
		// before its use.
		std::lock_guard<std::mutex> guard(fWakeLock);
	}
	if (event->type() == kWakeEvent) {
		_Drain();
		return true;
	}
	return QObject::event(event);
}


// A frame that a later frame of the same window replaces, with only view
// commands between them, would be shown to nobody: each resize of a shown
// window costs a whole paint on some platforms, so it is left out. Any
// other command of that window, and any call (a sync point, an image,
// simulated input), keeps the frames before it.
static void
DropReplacedFrames(std::vector<DisplayQueueEntry>& entries)
{
	std::set<int32> replaced;
	for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
		if (entry->call || !entry->command) {
			replaced.clear();
			continue;
		}
		if (auto* frame = std::get_if<SetWindowFrameCommand>(
				&*entry->command)) {
			if (!replaced.insert(frame->window).second)
				entry->command.reset();
			continue;
		}
		std::visit([&replaced](const auto& command) {
			using Command = std::decay_t<decltype(command)>;
			if constexpr (std::is_same_v<Command, QuitDisplayCommand>)
				replaced.clear();
			else if constexpr (!IsViewCommand<Command>())
				replaced.erase(command.window);
		}, *entry->command);
	}
}


void
DisplayServer::_Drain()
{
	// Painting delivers posted events, this server's wake-ups among them:
	// the outer pass keeps taking until the queue is empty.
	if (fDraining)
		return;
	fDraining = true;
	while (!fQuitting) {
		std::vector<DisplayQueueEntry> entries = fQueue.TakeAll();
		if (entries.empty())
			break;
		DropReplacedFrames(entries);
		for (DisplayQueueEntry& entry : entries) {
			if (fQuitting) {
				if (entry.request)
					entry.request->Complete(B_NO_INIT);
				continue;
			}
			if (entry.command)
				_Apply(*entry.command);
			if (entry.call) {
				_ReviewDrawing();
				status_t result = entry.call();
				if (entry.request)
					entry.request->Complete(result);
			}
		}
		_ReviewDrawing();
	}
	fDraining = false;
}


void
DisplayServer::_ReviewDrawing()
{
	for (auto& [token, window] : fWindows)
		window->ReviewDrawing();
}


bool
DisplayServer::eventFilter(QObject* object, QEvent* event)
{
	switch (event->type()) {
		case QEvent::Paint:
			fPaintedSinceShown.insert(object);
			break;
		case QEvent::Show:
		case QEvent::Hide:
			fPaintedSinceShown.erase(object);
			break;
		default:
			break;
	}
	return false;
}


void
DisplayServer::_Watch(QWidget* topLevel)
{
	topLevel->installEventFilter(this);
}


void
DisplayServer::PaintAll()
{
	// Every change of a widget posts its window an update request; handing
	// out the posted events paints exactly what changed. Only a window the
	// platform has not yet painted since it was shown is painted here.
	_ReviewDrawing();
	QCoreApplication::sendPostedEvents();
	for (auto& [token, window] : fWindows)
		_PaintIfNeverPainted(window.get());
	for (auto& [token, alert] : fAlerts)
		_PaintIfNeverPainted(alert.get());
	if (fUnpaintedTopLevels && fAfterFirstPaint) {
		fUnpaintedTopLevels = false;
		fAfterFirstPaint();
	}
}


void
DisplayServer::_PaintIfNeverPainted(QWidget* topLevel)
{
	if (topLevel->isVisible() && fPaintedSinceShown.count(topLevel) == 0)
		topLevel->repaint();
}


void
DisplayServer::SetAfterFirstPaint(std::function<void()> hook)
{
	fAfterFirstPaint = std::move(hook);
}


QWidget*
DisplayServer::FindTopLevel(int32 token) const
{
	if (DisplayWindow* window = FindWindow(token))
		return window;
	auto alert = fAlerts.find(token);
	return alert != fAlerts.end() ? alert->second.get() : nullptr;
}


DisplayWindow*
DisplayServer::FindWindow(int32 token) const
{
	auto window = fWindows.find(token);
	return window != fWindows.end() ? window->second.get() : nullptr;
}


void
DisplayServer::_Apply(const DisplayCommand& command)
{
	std::visit([this](const auto& each) { _Do(each); }, command);
}


void
DisplayServer::_Do(const CreateWindowCommand& command)
{
	if (command.window == 0 || FindTopLevel(command.window) != nullptr)
		return;
	auto window = std::make_unique<DisplayWindow>(command.window,
		command.state, fEmitter);
	_Watch(window.get());
	fWindows[command.window] = std::move(window);
	fUnpaintedTopLevels = true;
}


void
DisplayServer::_Do(const SetWindowTitleCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->SetTitle(command.title);
}


void
DisplayServer::_Do(const SetWindowFrameCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->SetFrame(command.frame);
}


void
DisplayServer::_Do(const ShowWindowCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->show();
}


void
DisplayServer::_Do(const HideWindowCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->hide();
}


void
DisplayServer::_Do(const ActivateWindowCommand& command)
{
	if (QWidget* window = FindTopLevel(command.window)) {
		window->raise();
		window->activateWindow();
	}
}


void
DisplayServer::_Do(const DestroyWindowCommand& command)
{
	auto window = fWindows.find(command.window);
	if (window == fWindows.end())
		return;
	fPaintedSinceShown.erase(window->second.get());
	fWindows.erase(window);
}


void
DisplayServer::_Do(const CreateViewCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->CreateView(command);
}


void
DisplayServer::_Do(const UpdateViewCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->UpdateView(command);
}


void
DisplayServer::_Do(const SetViewFrameCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->SetViewFrame(command.view, command.frame);
}


void
DisplayServer::_Do(const RemoveViewCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->RemoveView(command.view);
}


void
DisplayServer::_Do(const InvalidateViewCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->InvalidateView(command.view);
}


void
DisplayServer::_Do(const FocusViewCommand& command)
{
	if (DisplayWindow* window = FindWindow(command.window))
		window->FocusView(command.view);
}


void
DisplayServer::_Do(const ShowAlertCommand& command)
{
	if (command.window == 0 || FindTopLevel(command.window) != nullptr)
		return;
	auto alert = std::make_unique<AlertWidget>(command, fEmitter);
	if (command.frame.right < command.frame.left) {
		// No frame laid out: centre it on the screen as the platform does.
		if (QScreen* screen = QGuiApplication::primaryScreen()) {
			QRect area = screen->availableGeometry();
			alert->move(area.center() - alert->rect().center());
		}
	}
	_Watch(alert.get());
	alert->show();
	alert->raise();
	alert->activateWindow();
	fAlerts[command.window] = std::move(alert);
	fUnpaintedTopLevels = true;
}


void
DisplayServer::_Do(const CloseAlertCommand& command)
{
	auto alert = fAlerts.find(command.window);
	if (alert == fAlerts.end())
		return;
	fPaintedSinceShown.erase(alert->second.get());
	fAlerts.erase(alert);
}


void
DisplayServer::_Do(const QuitDisplayCommand&)
{
	fQuitting = true;
	QCoreApplication::exit(0);
}


}	// namespace BPrivate
