/*
 * WindowAccess: the list of the process's windows, and everything that
 * reaches a window from outside its own thread: the display's input sink,
 * the scripting driver's injection and snapshots.
 *
 * The list is guarded by the model lock; a window is in it from its
 * construction until it quits or is deleted, so a window found under the
 * model lock stays valid while the lock is held.
 */
#ifndef _WINDOW_ACCESS_H
#define _WINDOW_ACCESS_H

#include <Window.h>

#include <vector>

#include "DisplayProtocol.h"
#include "ViewSnapshot.h"


class BAlert;


namespace BPrivate {


struct ViewInput;


class WindowAccess {
public:
	// Model lock held by the caller for all but HandleDisplayEvent().
	static	void				Register(BWindow* window);
	static	void				Unregister(BWindow* window);
	static	const std::vector<BWindow*>& Windows();
	static	BWindow*			Find(int32 token);

	static	int32				Token(const BWindow* window);
	static	BAlert*				AsAlert(BWindow* window);
	// True once the window's thread has been started (its queue is read).
	static	bool				IsRunning(const BWindow* window);
	static	const std::vector<BView*>& Views(const BWindow* window);

	// Posts input to the window's queue, where the window thread decodes
	// it. B_OK once posted.
	static	status_t			PostInput(BWindow* window,
									const ViewInput& input);
	// Answers an alert waiting in Go(); false when it is not waiting or
	// button is out of range.
	static	bool				PressAlert(BAlert* alert, int32 button);
	static	int32				CountAlertButtons(const BAlert* alert);

	static	void				Snapshot(const BWindow* window,
									WindowSnapshot* snapshot);
	static	void				Tree(const BWindow* window,
									ViewSnapshot* root);

	// The display's input sink: runs on the display thread, takes the model
	// lock only to find the window, never a looper lock.
	static	void				HandleDisplayEvent(const DisplayEvent& event);
};


}	// namespace BPrivate


#endif	// _WINDOW_ACCESS_H
