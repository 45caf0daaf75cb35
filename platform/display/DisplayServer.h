/*
 * DisplayServer: applies the display's commands, on the display thread.
 *
 * Owns every DisplayWindow and AlertWidget by token. It is woken by a
 * posted event whenever the queue goes from empty to not empty, and then
 * applies what is queued, in order. Calls queued beside the commands (sync
 * points, window images, simulated input for tests) run in their turn
 * after everything queued before them has been applied and painted.
 *
 * Created and destroyed on the display thread, after the QApplication and
 * before it goes; destroying it destroys every window.
 */
#ifndef _DISPLAY_SERVER_H
#define _DISPLAY_SERVER_H

#include "DisplayQueue.h"
#include "ViewWidget.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>


class QEvent;


namespace BPrivate {


class AlertWidget;
class DisplayWindow;


class DisplayServer : public QObject {
public:
								DisplayServer(DisplayQueue& queue,
									const EventEmitter& emitter);
	virtual						~DisplayServer() override;

	// Posts the event that makes the server drain its queue; any thread,
	// while the server exists.
			void				Wake();

	// Brings every shown window up to date on screen: paints what is
	// pending, and whole only a window not painted since it was shown.
			void				PaintAll();

	// Called once PaintAll() has painted windows made since the last call.
			void				SetAfterFirstPaint(std::function<void()> hook);

	// The window or alert of a token, or NULL.
			QWidget*			FindTopLevel(int32 token) const;
			DisplayWindow*		FindWindow(int32 token) const;

			bool				QuitRequested() const { return fQuitting; }

protected:
	virtual	bool				event(QEvent* event) override;
	virtual	bool				eventFilter(QObject* object, QEvent* event)
									override;

private:
			void				_Drain();
			void				_ReviewDrawing();
			void				_Watch(QWidget* topLevel);
			void				_PaintIfNeverPainted(QWidget* topLevel);
			void				_Apply(const DisplayCommand& command);

			void				_Do(const CreateWindowCommand& command);
			void				_Do(const SetWindowTitleCommand& command);
			void				_Do(const SetWindowFrameCommand& command);
			void				_Do(const ShowWindowCommand& command);
			void				_Do(const HideWindowCommand& command);
			void				_Do(const ActivateWindowCommand& command);
			void				_Do(const DestroyWindowCommand& command);
			void				_Do(const CreateViewCommand& command);
			void				_Do(const UpdateViewCommand& command);
			void				_Do(const SetViewFrameCommand& command);
			void				_Do(const RemoveViewCommand& command);
			void				_Do(const InvalidateViewCommand& command);
			void				_Do(const FocusViewCommand& command);
			void				_Do(const ShowAlertCommand& command);
			void				_Do(const CloseAlertCommand& command);
			void				_Do(const QuitDisplayCommand& command);

			std::mutex			fWakeLock;
			DisplayQueue&		fQueue;
			EventEmitter		fEmitter;
			bool				fDraining = false;
			bool				fUnpaintedTopLevels = false;
			std::function<void()> fAfterFirstPaint;
			bool				fQuitting = false;
			std::map<int32, std::unique_ptr<DisplayWindow>> fWindows;
			std::map<int32, std::unique_ptr<AlertWidget>> fAlerts;
			// Top-levels that received a paint since they were last shown.
			std::set<const QObject*> fPaintedSinceShown;
};


}	// namespace BPrivate


#endif	// _DISPLAY_SERVER_H
