/*
 * DeferredUpdate: holds back a menu field's update of its items while the
 * thread that changed them holds the window's lock.
 *
 * Building or rebuilding a menu item by item changes the item list once per
 * item; sending the whole list each time would cost the square of its
 * length. The update is held instead, further changes to the same view join
 * it, and it goes to the display as one command, filled from the model as it
 * is then:
 * - before any other display command (so the display sees every command in
 *   the order the model changed),
 * - when the window's lock is released by its last hold (the end of a
 *   message's dispatch, or the caller's Unlock()),
 * - when the view leaves the window.
 * One update at most is held, for the whole process. Any thread; every call
 * takes the model lock.
 */
#ifndef _DEFERRED_UPDATE_H
#define _DEFERRED_UPDATE_H

#include <SupportDefs.h>

class BView;
class BWindow;


namespace BPrivate {


class DeferredUpdate {
public:
	// Holds view's update of the fields changed, sending one held for
	// another view first.
	static	void				Hold(BView* view, uint32 changed);
	// The fields held for view, which are held no longer; 0 when none.
	static	uint32				Release(const BView* view);

	// Sends the held update, if any.
	static	void				Flush();
	// Sends the held update if it is for one of window's views / for view.
	static	void				FlushWindow(const BWindow* window);
	static	void				FlushView(const BView* view);
};


}	// namespace BPrivate


#endif	// _DEFERRED_UPDATE_H
