/*
 * DisplayLink: the interface kit's side of the display.
 *
 * Hands out the process's display with the kit's input sink installed, and
 * converts the kit's values to the display protocol's. Any thread.
 */
#ifndef _DISPLAY_LINK_H
#define _DISPLAY_LINK_H

#include <functional>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>

#include "Display.h"
#include "DisplayProtocol.h"


namespace BPrivate {


class DisplayLink {
public:
	// The display (started on first use), with the sink that posts its
	// input to the windows' queues installed.
	static	Display&			Get();
	static	void				Send(DisplayCommand command);
	// Sees every command as it is sent, with the model lock held; for the
	// kit's tests. An empty function removes it.
	static	void				SetCommandObserver(
									std::function<void(const DisplayCommand&)>
										observer);

	static	FrameSpec			Frame(BRect rect);
	static	BRect				Rect(const FrameSpec& frame);
	static	ColorSpec			Color(rgb_color color);
	static	FontSpec			Font(const BFont& font);
};


}	// namespace BPrivate


#endif	// _DISPLAY_LINK_H
