/*
 * WindowRegistry: every window and alert of the process, as the scripting
 * driver sees and works them.
 *
 * Reading (Windows(), Tree()) copies the model under the interface kit's
 * short model lock; it never waits for a window's looper lock, so it works
 * while a window thread holds its lock in BAlert::Go(). Injection posts the
 * input to the window's queue, exactly where the display's input enters,
 * and returns once it is posted (the window thread handles it later): B_OK,
 * or an error with nothing posted:
 *   B_BAD_VALUE       no such window (or one never shown, whose queue is
 *                     not read), a view of the wrong kind for the
 *                     operation, a menu item that cannot be chosen (a
 *                     separator, a disabled item), a window that is not an
 *                     alert (PressAlertButton);
 *   B_NAME_NOT_FOUND  no view (or menu item label) of that name;
 *   B_BAD_INDEX       an index out of range (view index among views of
 *                     that name, item index, alert button).
 * Views are found by name among the window's views that are in its tree,
 * the index counting views of that name in depth-first order from 0.
 *
 * All static and thread-safe; windows are named by the tokens Windows()
 * reports.
 */
#ifndef _WINDOW_REGISTRY_H
#define _WINDOW_REGISTRY_H

#include <SupportDefs.h>

#include <vector>

#include "ViewSnapshot.h"


namespace BPrivate {


class WindowRegistry {
public:
	// Every window and alert that exists, in the order they were made.
	static	std::vector<WindowSnapshot> Windows();
	// The window's top-level views under a root standing for the window
	// itself (className the window's class, name its title, frame its
	// bounds).
	// B_BAD_VALUE for an unknown window.
	static	status_t			Tree(int32 window, ViewSnapshot* root);

	// A click on the view, as the user's: a button invokes, a checkbox
	// flips and invokes; other views ignore it.
	static	status_t			Click(int32 window, const char* view,
									int32 index);
	// Sets a text control's text as if typed; with commit, then commits it
	// as Enter does.
	static	status_t			SetText(int32 window, const char* view,
									int32 index, const char* text,
									bool commit);
	// Chooses an item of a menu field's menu, by label (when itemLabel is
	// not NULL) or else by itemIndex.
	static	status_t			Choose(int32 window, const char* view,
									int32 index, const char* itemLabel,
									int32 itemIndex);
	// Presses button of an alert waiting in Go().
	static	status_t			PressAlertButton(int32 window, int32 button);
	// As the window's close box: posts B_QUIT_REQUESTED (an alert: presses
	// its last button).
	static	status_t			Close(int32 window);
};


}	// namespace BPrivate


#endif	// _WINDOW_REGISTRY_H
