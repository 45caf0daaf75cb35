#include "TextWidthMeter.h"

#include "DisplayConversions.h"

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>


namespace BPrivate {


// Character widths not measured yet, and characters whose text Qt measures
// whole.
static const int32 kUnknownWidth = -1;
static const int32 kNotSummable = -2;
// Kept for pairs the shaper joins, whose text Qt measures whole.
static const int32 kJoined = INT32_MIN;

// Qt shapes text in items of at most this many UTF-16 units, with no
// kerning between them; longer texts are measured whole.
static const size_t kMaxSummedLength = 4096;

// The pair table grows from 2^10 entries up to 2^15, kept at most half
// full: enough for the pairs of many thousands of distinct texts. Past it,
// the kept advances start afresh.
static const int kFirstPairBits = 10;
static const int kMaxPairBits = 15;

// Widths of texts measured whole kept; past it, they start afresh.
static const size_t kMaxWholeWidths = 1024;

// A text with at least this many new pairs has them all taken from one
// layout of it.
static const size_t kPairsLearnedTogether = 4;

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
struct SlotRange {
	char32_t	first;
	char32_t	last;
	uint32		firstSlot;
};

static const SlotRange kSlotRanges[] = {
	{0x0020, 0x024f, 0},
	{0x1e00, 0x1eff, 560},
	{0x2010, 0x2027, 816},
	{0x2030, 0x205e, 840},
};


static bool
SummableSlot(char32_t character, uint32* slot)
{
	if ((character >= 0x7f && character <= 0x9f) || character == 0xad
		|| character == 0x2044) {
		return false;
	}
	for (const SlotRange& range : kSlotRanges) {
		if (character >= range.first && character <= range.last) {
			*slot = range.firstSlot + (character - range.first);
			return true;
		}
	}
	return false;
}


static QChar
SlotCharacter(uint32 slot)
{
	for (const SlotRange& range : kSlotRanges) {
		if (slot >= range.firstSlot
			&& slot <= range.firstSlot + (range.last - range.first)) {
			return QChar((char16_t)(range.first + (slot - range.firstSlot)));
		}
	}
	return QChar();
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


static uint32
PairIndex(uint32 key, int bits)
{
	return (key * 2654435761u) >> (32 - bits);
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
	int64 width;
	if (fSumsExact && _SumWidth(text, &width))
		return (float)((double)width / 64);
	return _QtWidth(text);
}


bool
TextWidthMeter::_SumWidth(const char* text, int64* width)
{
	if (!_Decode(text))
		return false;

	int64 sum = 0;
	const uint16* textSlots = fSlots.data();
	const size_t last = fSlots.size() - 1;
	bool learnedText = false;
	for (size_t i = 0; i < last; i++) {
		Units advance;
		if (!_FindKernedAdvance(textSlots[i], textSlots[i + 1], &advance)) {
			if (!learnedText) {
				learnedText = true;
				_LearnPairsOfText(i);
			}
			if (!_FindKernedAdvance(textSlots[i], textSlots[i + 1], &advance))
				advance = _LearnKernedAdvance(textSlots[i], textSlots[i + 1]);
			if (!fSumsExact)
				return false;
		}
		if (advance == kJoined)
			return false;
		sum += advance;
	}
	*width = sum + fCharacterWidths[textSlots[last]];
	return true;
}


// Fills fSlots with the slots of the text's characters; false when one of
// them is not summable (or the text is not well-formed UTF-8).
bool
TextWidthMeter::_Decode(const char* text)
{
	// A character takes at least one byte.
	const size_t length = strlen(text);
	if (length > 4 * kMaxSummedLength)
		return false;
	if (fSlots.size() < length)
		fSlots.resize(length);
	uint16* textSlots = fSlots.data();
	size_t count = 0;
	while (*text != '\0') {
		const unsigned char byte = (unsigned char)*text;
		uint32 slot;
		if (byte >= 0x20 && byte < 0x7f) {
			slot = byte - 0x20;
			text++;
		} else {
			char32_t character;
			if (!DecodeCharacter(text, &character)
				|| !SummableSlot(character, &slot)) {
				return false;
			}
		}
		if (fCharacterWidths[slot] < 0 && _CharacterWidth(slot) < 0)
			return false;
		textSlots[count++] = (uint16)slot;
	}
	if (count == 0 || count > kMaxSummedLength)
		return false;
	fSlots.resize(count);
	return true;
}


TextWidthMeter::Units
TextWidthMeter::_CharacterWidth(uint32 slot)
{
	Units& width = fCharacterWidths[slot];
	if (width != kUnknownWidth)
		return width;

	// A character the primary font lacks is drawn from a fallback font,
	// which may shape it otherwise.
	const QChar character = SlotCharacter(slot);
	Units measured;
	if (!fMetrics.inFontUcs4(character.unicode())
		|| !_Measure(QString(character), &measured) || measured < 0) {
		width = kNotSummable;
	} else
		width = measured;
	return width;
}


// The advance of the first character as the shaper places it before the
// second (its advance plus their kerning), or kJoined, when kept.
inline bool
TextWidthMeter::_FindKernedAdvance(uint32 firstSlot, uint32 secondSlot,
	Units* advance) const
{
	if (fPairBits == 0)
		return false;
	const uint32 key = ((firstSlot << kSlotBits) | secondSlot) + 1;
	const uint32 mask = (1u << fPairBits) - 1;
	for (uint32 index = PairIndex(key - 1, fPairBits);;
			index = (index + 1) & mask) {
		const uint32 found = fPairKeys[index];
		if (found == key) {
			*advance = fPairAdvances[index];
			return true;
		}
		if (found == 0)
			return false;
	}
}


TextWidthMeter::Units
TextWidthMeter::_LearnKernedAdvance(uint32 firstSlot, uint32 secondSlot)
{
	const Units advance = _LayOutPair(firstSlot, secondSlot);
	_KeepKernedAdvance((firstSlot << kSlotBits) | secondSlot, advance);
	return advance;
}


// Takes the advances of all the pairs of the text in fSlots from one
// layout of it, when enough of them from the first one not kept are new:
// laying a text out costs about as much as a few pairs. Does nothing when
// the shaper makes the text anything but its characters' own glyphs (their
// pairs are then laid out one by one).
void
TextWidthMeter::_LearnPairsOfText(size_t firstUnknown)
{
	const size_t count = fSlots.size();
	size_t unknown = 0;
	for (size_t i = firstUnknown; i + 1 < count
			&& unknown < kPairsLearnedTogether; i++) {
		Units advance;
		if (!_FindKernedAdvance(fSlots[i], fSlots[i + 1], &advance))
			unknown++;
	}
	if (unknown < kPairsLearnedTogether)
		return;

	QString text;
	text.reserve(count);
	for (uint16 slot : fSlots)
		text.append(SlotCharacter(slot));
	QList<QPointF> positions;
	if (!_LayOut(text, &positions))
		return;
	for (size_t i = 0; i + 1 < count; i++) {
		Units advance;
		if (_FindKernedAdvance(fSlots[i], fSlots[i + 1], &advance))
			continue;
		if (!_ToUnits(positions[i + 1].x() - positions[i].x(), &advance))
			return;
		_KeepKernedAdvance((fSlots[i] << kSlotBits) | fSlots[i + 1],
			advance);
	}
}


// Qt's layout of the pair: the first glyph's advance in it, in whatever
// rounding Qt applies per glyph. kJoined when the shaper makes the pair
// anything but the two characters' own glyphs, a ligature for one: there
// the advance depends on more than the pair.
TextWidthMeter::Units
TextWidthMeter::_LayOutPair(uint32 firstSlot, uint32 secondSlot)
{
	const QChar characters[2] = {SlotCharacter(firstSlot),
		SlotCharacter(secondSlot)};
	QList<QPointF> positions;
	if (!_LayOut(QString(characters, 2), &positions))
		return kJoined;
	Units advance;
	if (!_ToUnits(positions[1].x() - positions[0].x(), &advance))
		return kJoined;
	return advance;
}


// Lays text out on one line as Qt draws it: true, with the position of
// each glyph, when the shaper made it the characters' own glyphs, one each,
// in one run.
bool
TextWidthMeter::_LayOut(const QString& text, QList<QPointF>* positions)
{
	QTextLayout layout(text, fFont);
	layout.beginLayout();
	layout.createLine();
	layout.endLayout();

	const QList<QGlyphRun> runs = layout.glyphRuns();
	if (runs.size() != 1)
		return false;
	const QGlyphRun& run = runs.first();
	const QList<quint32> glyphs = run.glyphIndexes();
	*positions = run.positions();
	return glyphs.size() == text.size() && positions->size() == text.size()
		&& glyphs == run.rawFont().glyphIndexesForString(text);
}


void
TextWidthMeter::_KeepKernedAdvance(uint32 key, Units advance)
{
	if (fPairBits == 0 || 2 * (fPairCount + 1) > (1u << fPairBits))
		_ResizePairTable();
	_InsertPair(key, advance);
}


// Doubles the pair table, or empties it once it is at its largest.
void
TextWidthMeter::_ResizePairTable()
{
	std::vector<uint32> keys;
	std::vector<Units> advances;
	keys.swap(fPairKeys);
	advances.swap(fPairAdvances);
	const bool largest = fPairBits == kMaxPairBits;
	fPairBits = fPairBits == 0 ? kFirstPairBits
		: std::min(fPairBits + 1, kMaxPairBits);
	fPairKeys.assign(1u << fPairBits, 0);
	fPairAdvances.assign(1u << fPairBits, 0);
	fPairCount = 0;
	if (largest)
		return;
	for (size_t i = 0; i < keys.size(); i++) {
		if (keys[i] != 0)
			_InsertPair(keys[i] - 1, advances[i]);
	}
}


void
TextWidthMeter::_InsertPair(uint32 key, Units advance)
{
	const uint32 mask = (1u << fPairBits) - 1;
	uint32 index = PairIndex(key, fPairBits);
	while (fPairKeys[index] != 0)
		index = (index + 1) & mask;
	fPairKeys[index] = key + 1;
	fPairAdvances[index] = advance;
	fPairCount++;
}


bool
TextWidthMeter::_Measure(const QString& text, Units* width)
{
	return _ToUnits(fMetrics.horizontalAdvance(text), width);
}


// Qt's width in layout units; false, and no sums from then on, when it is
// not a whole number of them.
bool
TextWidthMeter::_ToUnits(double pixels, Units* units)
{
	const double scaled = pixels * 64;
	if (!std::isfinite(scaled) || std::fabs(scaled) > 1e9
		|| std::nearbyint(scaled) != scaled) {
		fSumsExact = false;
		return false;
	}
	*units = (Units)scaled;
	return true;
}


// Qt's width of the whole text, kept: callers measure the same texts again
// and again (a label that fits, then again to lay it out; the labels
// repeated from file to file).
float
TextWidthMeter::_QtWidth(const char* text)
{
	auto found = fWholeWidths.find(text);
	if (found != fWholeWidths.end())
		return found->second;
	const float width
		= (float)fMetrics.horizontalAdvance(MakeShownLineQString(text));
	if (fWholeWidths.size() >= kMaxWholeWidths)
		fWholeWidths.clear();
	fWholeWidths.emplace(text, width);
	return width;
}


}	// namespace BPrivate
