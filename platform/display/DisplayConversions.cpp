#include "DisplayConversions.h"

#include <algorithm>
#include <cmath>


namespace BPrivate {


static const char* const kDefaultFamily = "Noto Sans";


QFont
MakeQFont(const FontSpec& font)
{
	QFont qfont(MakeQString(font.family.empty() ? kDefaultFamily
		: font.family));
	// Pixel sizes keep what the kits measure and what the display draws
	// identical whatever the screen's dpi.
	float size = std::isfinite(font.size) ? font.size : 12.0f;
	qfont.setPixelSize(std::max(1, (int)std::lround(std::min(size, 1000.0f))));

	QString style = MakeQString(font.style).toLower();
	qfont.setBold(style.contains("bold"));
	qfont.setItalic(style.contains("italic") || style.contains("oblique"));
	qfont.setKerning(true);
	return qfont;
}


QColor
MakeQColor(const ColorSpec& color)
{
	return QColor(color.red, color.green, color.blue);
}


static int
Pixel(float coordinate)
{
	if (!std::isfinite(coordinate))
		return 0;
	const float kLimit = 1.0e6f;
	return (int)std::floor(std::clamp(coordinate, -kLimit, kLimit));
}


QRect
MakeQRect(const FrameSpec& frame)
{
	int left = Pixel(frame.left);
	int top = Pixel(frame.top);
	int width = Pixel(frame.right) - left + 1;
	int height = Pixel(frame.bottom) - top + 1;
	return QRect(left, top, std::max(0, width), std::max(0, height));
}


FrameSpec
MakeFrameSpec(const QRect& rect)
{
	FrameSpec frame;
	frame.left = rect.left();
	frame.top = rect.top();
	frame.right = rect.left() + rect.width() - 1;
	frame.bottom = rect.top() + rect.height() - 1;
	return frame;
}


QString
MakeQString(const std::string& text)
{
	return QString::fromUtf8(text.data(), (qsizetype)text.size());
}


static bool
IsBidiControl(char16_t character)
{
	return (character >= 0x202A && character <= 0x202E)
		|| (character >= 0x2066 && character <= 0x2069)
		|| character == 0x200E || character == 0x200F;
}


static QString
VisibleName(char16_t character)
{
	return QString("<U+%1>").arg((uint)character, 4, 16, QChar('0'))
		.toUpper();
}


static bool
BreaksTheLine(char16_t character)
{
	return character < 0x20 || character == 0x7F || character == 0x85
		|| character == 0x2028 || character == 0x2029;
}


// The text with each character isNamed takes by its visible name.
template<typename Predicate>
static QString
NameCharacters(const std::string& text, Predicate isNamed)
{
	QString converted = MakeQString(text);
	if (std::none_of(converted.cbegin(), converted.cend(),
			[&](QChar c) { return isNamed(c.unicode()); }))
		return converted;
	QString shown;
	shown.reserve(converted.size() + 16);
	for (QChar character : converted) {
		if (isNamed(character.unicode()))
			shown += VisibleName(character.unicode());
		else
			shown += character;
	}
	return shown;
}


QString
MakeShownQString(const std::string& text)
{
	return NameCharacters(text, IsBidiControl);
}


QString
MakeShownLineQString(const std::string& text)
{
	return NameCharacters(text, [](char16_t character) {
		return IsBidiControl(character) || BreaksTheLine(character);
	});
}


std::string
MakeModelString(const QString& shown)
{
	// "<U+" and four hexadecimal digits and ">".
	static const qsizetype kNameLength = 8;
	QString text;
	text.reserve(shown.size());
	for (qsizetype i = 0; i < shown.size(); i++) {
		if (shown[i] == '<' && shown.mid(i, 3) == "<U+"
			&& i + kNameLength <= shown.size()
			&& shown[i + kNameLength - 1] == '>') {
			bool valid = false;
			uint code = shown.mid(i + 3, 4).toUInt(&valid, 16);
			if (valid && IsBidiControl((char16_t)code)
				&& shown.mid(i, kNameLength) == VisibleName((char16_t)code)) {
				text += QChar((char16_t)code);
				i += kNameLength - 1;
				continue;
			}
		}
		text += shown[i];
	}
	return text.toStdString();
}


}	// namespace BPrivate
