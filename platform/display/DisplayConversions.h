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

// The text as the display shows it: each bidirectional control (the
// embeddings and overrides U+202A-U+202E, the isolates U+2066-U+2069 and
// the marks U+200E, U+200F) becomes its visible name, "<U+202E>", so that
// it can neither hide itself nor reorder what follows it. Everything that
// draws or measures text of the model goes through it or, for one line,
// the form below. Alerts and tooltips keep their line breaks.
QString		MakeShownQString(const std::string& text);

// The text as a view of one line shows it (a window's title, the label of
// a button, a checkbox, a field or a menu, a menu item, a string view): as
// above, and each control character (U+0000-U+001F, U+007F, U+0085) and
// line or paragraph separator (U+2028, U+2029) by its name too, "<U+000A>",
// since Qt would break the line there or draw nothing. Whatever measures
// such a view's text measures this.
QString		MakeShownLineQString(const std::string& text);

// The model's text of what a field shows in the form above: each visible
// name of a bidirectional control becomes that character again.
std::string	MakeModelString(const QString& shown);


}	// namespace BPrivate


#endif	// _DISPLAY_CONVERSIONS_H
