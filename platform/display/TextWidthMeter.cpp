#include "TextWidthMeter.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <cmath>
#include <cstdint>


namespace BPrivate {


// Character widths not measured yet, and characters whose text Qt measures
// whole.
static const int64 kUnknownWidth = -1;
static const int64 kNotSummable = -2;
// Kept for pairs the shaper joins, whose text Qt measures whole.
static const int64 kJoined = INT64_MIN;

// Qt shapes text in items of at most this many UTF-16 units, with no
// kerning between them; longer texts are measured whole.
static const size_t kMaxSummedLength = 4096;

// Enough for the pairs of many thousands of distinct texts; past it, the
// kept advances start afresh.
static const size_t kMaxKernedAdvances = 16384;

// Slot bits of a pair key: every slot is below 1 << kSlotBits.
static const int kSlotBits = 10;


// The characters whose advance is the same wherever they stand, up to the
// kerning with their neighbour, each with a slot of its own: printable
// ASCII, Latin-1 and Latin Extended-A and -B, Latin Extended Additional and
// general punctuation. Left out: controls (tabs take their width from where
// they stand; Qt ends a measure at U+009C), the soft hyphen, the spaces,
// joiners and directional marks of U+2000-U+200F, the line and paragraph
// separators and embedding controls of U+2028-U+202F, the invisible
// operators from U+205F, and the fraction slash, around which the shaper
// turns the digits before and after it into a fraction.
static bool
SummableSlot(char32_t character, uint32* slot)
{
	struct Range {
		char32_t	first;
		char32_t	last;
		uint32		firstSlot;
	};
	static const Range kRanges[] = {
		{0x0020, 0x024f, 0},
		{0x1e00, 0x1eff, 560},
		{0x2010, 0x2027, 816},
		{0x2030, 0x205e, 840},
	};
	if ((character >= 0x7f && character <= 0x9f) || character == 0xad
		|| character == 0x2044) {
		return false;
	}
	for (const Range& range : kRanges) {
		if (character >= range.first && character <= range.last) {
			*slot = range.firstSlot + (character - range.first);
			return true;
		}
	}
	return false;
}


// Decodes the well-formed UTF-8 sequence at text (shortest form, no
// surrogates, at most U+10FFFF); false for anything else.
static bool
DecodeCharacter(const char*& text, char32_t* character)
{
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
	unsigned char lead = bytes[0];
	int length;
	char32_t value;
	char32_t smallest;
	if (lead < 0x80) {
		*character = lead;
		text++;
		return true;
	} else if (lead >= 0xc2 && lead < 0xe0) {
		length = 2;
		value = lead & 0x1f;
		smallest = 0x80;
	} else if (lead >= 0xe0 && lead < 0xf0) {
		length = 3;
		value = lead & 0x0f;
		smallest = 0x800;
	} else if (lead >= 0xf0 && lead <= 0xf4) {
		length = 4;
		value = lead & 0x07;
		smallest = 0x10000;
	} else
		return false;

	for (int i = 1; i < length; i++) {
		// A terminating zero byte fails this test too.
		if ((bytes[i] & 0xc0) != 0x80)
			return false;
		value = (value << 6) | (bytes[i] & 0x3f);
	}
	if (value < smallest || value > 0x10ffff
		|| (value >= 0xd800 && value <= 0xdfff)) {
		return false;
	}
	*character = value;
	text += length;
	return true;
}


TextWidthMeter::TextWidthMeter(const QFont& font)
	:
	fFont(font),
	fMetrics(font)
{
	fCharacterWidths.fill(kUnknownWidth);
}


float
TextWidthMeter::Width(const char* text)
{
	if (text == nullptr || text[0] == '\0')
		return 0.0f;
	Units width;
	if (fSumsExact && _SumWidth(text, &width))
		return (float)((double)width / 64);
	return _QtWidth(text);
}


bool
TextWidthMeter::_SumWidth(const char* text, Units* width)
{
	if (!_Decode(text))
		return false;

	Units sum = 0;
	const size_t count = fCharacters.size();
	for (size_t i = 0; i + 1 < count; i++) {
		Units advance;
		if (!_KernedAdvance(fCharacters[i].first, fCharacters[i].second,
				fCharacters[i + 1].first, fCharacters[i + 1].second,
				&advance)) {
			return false;
		}
		sum += advance;
	}
	sum += fCharacterWidths[fCharacters.back().first];
	*width = sum;
	return true;
}


// Fills fCharacters with the text's characters; false when one of them is
// not summable (or the text is not well-formed UTF-8).
bool
TextWidthMeter::_Decode(const char* text)
{
	fCharacters.clear();
	while (*text != '\0') {
		char32_t character;
		uint32 slot;
		if (!DecodeCharacter(text, &character)
			|| !SummableSlot(character, &slot)
			|| _CharacterWidth(slot, character) < 0) {
			return false;
		}
		fCharacters.emplace_back(slot, character);
		if (fCharacters.size() > kMaxSummedLength)
			return false;
	}
	return !fCharacters.empty();
}


TextWidthMeter::Units
TextWidthMeter::_CharacterWidth(uint32 slot, char32_t character)
{
	Units& width = fCharacterWidths[slot];
	if (width != kUnknownWidth)
		return width;

	// A character the primary font lacks is drawn from a fallback font,
	// which may shape it otherwise.
	Units measured;
	if (!fMetrics.inFontUcs4(character)
		|| !_Measure(QString(QChar(character)), &measured) || measured < 0) {
		width = kNotSummable;
	} else
		width = measured;
	return width;
}


// The advance of first as the shaper places it before second: its advance
// plus their kerning, as Qt lays the pair out (in whatever rounding it
// applies per glyph). False when the shaper makes the pair anything but
// the two characters' own glyphs, a ligature for one: where it does, the
// advance depends on more than the pair.
bool
TextWidthMeter::_KernedAdvance(uint32 firstSlot, char32_t first,
	uint32 secondSlot, char32_t second, Units* advance)
{
	const uint32 key = (firstSlot << kSlotBits) | secondSlot;
	auto found = fKernedAdvances.find(key);
	if (found == fKernedAdvances.end()) {
		if (fKernedAdvances.size() >= kMaxKernedAdvances)
			fKernedAdvances.clear();
		found = fKernedAdvances.emplace(key, _LayOutPair(first, second))
			.first;
	}
	*advance = found->second;
	return *advance != kJoined;
}


TextWidthMeter::Units
TextWidthMeter::_LayOutPair(char32_t first, char32_t second)
{
	const QChar characters[2] = {QChar(first), QChar(second)};
	const QString pair(characters, 2);
	QTextLayout layout(pair, fFont);
	layout.beginLayout();
	layout.createLine();
	layout.endLayout();

	const QList<QGlyphRun> runs = layout.glyphRuns();
	if (runs.size() != 1)
		return kJoined;
	const QGlyphRun& run = runs.first();
	const QList<quint32> glyphs = run.glyphIndexes();
	const QList<QPointF> positions = run.positions();
	if (glyphs.size() != 2 || positions.size() != 2
		|| glyphs != run.rawFont().glyphIndexesForString(pair)) {
		return kJoined;
	}
	Units advance;
	if (!_ToUnits(positions[1].x() - positions[0].x(), &advance))
		return kJoined;
	return advance;
}


// Qt's width of text in layout units; false, and no sums from then on,
// when it is not a whole number of them.
bool
TextWidthMeter::_Measure(const QString& text, Units* width)
{
	return _ToUnits(fMetrics.horizontalAdvance(text), width);
}


bool
TextWidthMeter::_ToUnits(double pixels, Units* units)
{
	const double scaled = pixels * 64;
	if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15
		|| std::nearbyint(scaled) != scaled) {
		fSumsExact = false;
		return false;
	}
	*units = (Units)scaled;
	return true;
}


float
TextWidthMeter::_QtWidth(const char* text)
{
	return (float)fMetrics.horizontalAdvance(QString::fromUtf8(text));
}


}	// namespace BPrivate
