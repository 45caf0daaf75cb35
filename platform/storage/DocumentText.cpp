#include "DocumentText.h"

#include <string.h>

#include <algorithm>

namespace BPrivate {

namespace {

const char32_t kReplacement = 0xFFFD;

// PDFDocEncoding where it is not ISO 8859-1: 0x18-0x1F and 0x80-0xA0.
// Zero marks a code the encoding leaves undefined.
const char32_t kLowCodes[8] = {
	0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC,
};
const char32_t kHighCodes[33] = {
	0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,
	0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,
	0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,
	0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0x0000,
	0x20AC,
};

char32_t
FromPdfDocEncoding(unsigned char byte)
{
	if (byte >= 0x18 && byte <= 0x1F)
		return kLowCodes[byte - 0x18];
	if (byte >= 0x80 && byte <= 0xA0) {
		char32_t code = kHighCodes[byte - 0x80];
		return code != 0 ? code : kReplacement;
	}
	return byte;
}

void
AppendUtf8(std::string& text, char32_t code)
{
	if (code < 0x80)
		text += static_cast<char>(code);
	else if (code < 0x800) {
		text += static_cast<char>(0xC0 | code >> 6);
		text += static_cast<char>(0x80 | (code & 0x3F));
	} else if (code < 0x10000) {
		text += static_cast<char>(0xE0 | code >> 12);
		text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
		text += static_cast<char>(0x80 | (code & 0x3F));
	} else {
		text += static_cast<char>(0xF0 | code >> 18);
		text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
		text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
		text += static_cast<char>(0x80 | (code & 0x3F));
	}
}

bool
IsHighSurrogate(unsigned short unit)
{
	return unit >= 0xD800 && unit <= 0xDBFF;
}

bool
IsLowSurrogate(unsigned short unit)
{
	return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 in UTF-8, a surrogate without its other half as U+FFFD.
std::string
FromUtf16(const unsigned short* units, size_t count)
{
	std::string text;
	text.reserve(count);
	for (size_t i = 0; i < count; i++) {
		char32_t code = units[i];
		if (IsHighSurrogate(units[i]) && i + 1 < count
			&& IsLowSurrogate(units[i + 1])) {
			code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
			i++;
		} else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i]))
			code = kReplacement;
		AppendUtf8(text, code);
	}
	return text;
}

bool
FitsBytes(const unsigned short* units, size_t count)
{
	return std::all_of(units, units + count,
		[](unsigned short unit) { return unit <= 0xFF; });
}

// The length of the well-formed UTF-8 character at text[i] (no overlong
// form, no surrogate, nothing above U+10FFFF); 0 when there is none.
size_t
CharacterLength(const std::string& text, size_t i)
{
	unsigned char lead = text[i];
	if (lead < 0x80)
		return 1;
	size_t length;
	char32_t code;
	char32_t minimum;
	if ((lead & 0xE0) == 0xC0) {
		length = 2;
		code = lead & 0x1F;
		minimum = 0x80;
	} else if ((lead & 0xF0) == 0xE0) {
		length = 3;
		code = lead & 0x0F;
		minimum = 0x800;
	} else if ((lead & 0xF8) == 0xF0) {
		length = 4;
		code = lead & 0x07;
		minimum = 0x10000;
	} else
		return 0;
	if (text.size() - i < length)
		return 0;
	for (size_t k = 1; k < length; k++) {
		unsigned char next = text[i + k];
		if ((next & 0xC0) != 0x80)
			return 0;
		code = code << 6 | (next & 0x3F);
	}
	if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
		return 0;
	return length;
}

std::string
RepairedUtf8(const std::string& text)
{
	std::string repaired;
	repaired.reserve(text.size());
	size_t i = 0;
	while (i < text.size()) {
		size_t length = CharacterLength(text, i);
		if (length == 0) {
			AppendUtf8(repaired, kReplacement);
			i++;
		} else {
			repaired.append(text, i, length);
			i += length;
		}
	}
	return repaired;
}

bool
IsWhiteSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'
		|| c == '\v';
}

} // namespace

std::string
DocumentText::FromUnits(const unsigned short* units, size_t count)
{
	if (!FitsBytes(units, count))
		return FromUtf16(units, count);
	if (count >= 3 && units[0] == 0xEF && units[1] == 0xBB && units[2] == 0xBF)
		return RepairedUtf8(BytesOf(units + 3, count - 3));
	std::string text;
	text.reserve(count);
	for (size_t i = 0; i < count; i++)
		AppendUtf8(text, FromPdfDocEncoding(units[i]));
	return text;
}

std::string
DocumentText::BytesOf(const unsigned short* units, size_t count)
{
	// One pass the compiler makes vector code of (a packet is kilobytes):
	// every unit narrowed, and all their bits together telling whether one
	// was wider than a byte.
	std::string bytes(count, '\0');
	char* out = bytes.data();
	unsigned short bits = 0;
	for (size_t i = 0; i < count; i++) {
		bits |= units[i];
		out[i] = static_cast<char>(units[i]);
	}
	if (bits > 0xFF)
		return FromUtf16(units, count);
	return bytes;
}

std::string
DocumentText::Tidy(const std::string& text, size_t limit)
{
	size_t end = strnlen(text.c_str(), text.size());
	size_t start = 0;
	while (start < end && IsWhiteSpace(text[start]))
		start++;
	while (end > start && IsWhiteSpace(text[end - 1]))
		end--;
	std::string tidy = RepairedUtf8(text.substr(start, end - start));
	if (tidy.size() > limit) {
		size_t length = limit;
		while (length > 0
			&& (static_cast<unsigned char>(tidy[length]) & 0xC0) == 0x80)
			length--;
		tidy.resize(length);
	}
	return tidy;
}

} // namespace BPrivate
