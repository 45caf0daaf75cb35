/*
 * DisplayConversions: the protocol's value types as Qt sees them.
 *
 * Used on the display thread, and by Display::StringWidth on any thread
 * (font building only). Sizes are the kits' font sizes, which are pixels:
 * the platform's points are 1/72 inch on a 72 dpi screen.
 */
#ifndef _DISPLAY_CONVERSIONS_H
#define _DISPLAY_CONVERSIONS_H

#include "DisplayProtocol.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>


namespace BPrivate {


// The font the display draws a FontSpec with.
QFont		MakeQFont(const FontSpec& font);

// An opaque colour: the kits' view, high and low colours draw opaque
// whatever their alpha says (the platform ignores alpha unless a view
// asks for blending, which no view here does).
QColor		MakeQColor(const ColorSpec& color);

// The pixels an inclusive frame covers: (0, 0, 99, 19) is 100 x 20. An
// invalid frame (right < left) covers nothing.
QRect		MakeQRect(const FrameSpec& frame);

FrameSpec	MakeFrameSpec(const QRect& rect);

QString		MakeQString(const std::string& text);


}	// namespace BPrivate


#endif	// _DISPLAY_CONVERSIONS_H
