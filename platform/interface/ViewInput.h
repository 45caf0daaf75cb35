/*
 * ViewInput: one piece of input for a window, as it travels through the
 * window's queue.
 *
 * The display's input sink and the scripting driver's injection both turn
 * what happened into a ViewInput and post it to the window as an internal
 * message; the window thread decodes it and hands it to the view (or
 * handles it itself, for the window's frame).
 */
#ifndef _VIEW_INPUT_H
#define _VIEW_INPUT_H

#include <Rect.h>
#include <SupportDefs.h>

#include <string>


class BMessage;


namespace BPrivate {


// The what of the internal message that carries a ViewInput.
enum {
	kViewInputMessage = '_vIN'
};


struct ViewInput {
	enum Kind {
		kClick = 1,			// a button pressed, a checkbox clicked
		kToggle,			// a checkbox now showing value
		kTextEdited,		// a text field now holding text, not committed
		kTextCommitted,		// Enter in a text field holding text
		kFocusLost,			// the focus left the view
		kMenuChosen,		// item index of a menu field's menu chosen
		kWindowFrame		// the user moved or resized the window to frame
	};

			Kind				kind = kClick;
			int32				view = 0;
			int32				value = 0;
			int32				index = 0;
			std::string			text;
			BRect				frame;
	// True when the display already shows the result (the user did it
	// there); false for injected input, whose result the display must be
	// told.
			bool				fromDisplay = false;

	// Fills an empty message (its what is set to kViewInputMessage).
			void				ToMessage(BMessage* message) const;
	// B_BAD_VALUE when the message is not a well-formed input.
	static	status_t			FromMessage(const BMessage* message,
									ViewInput* input);
};


}	// namespace BPrivate


#endif	// _VIEW_INPUT_H
