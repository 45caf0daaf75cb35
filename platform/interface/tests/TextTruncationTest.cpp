// Truncation to a width, with metrics where every character is 10 pixels
// wide (the ellipsis too), so that the expected results can be read off.

#include "TextTruncation.h"

#include <InterfaceDefs.h>

#include <gtest/gtest.h>

#include <string>


using BPrivate::TextTruncation;


namespace {

// 10 pixels per UTF-8 character.
float
TenPerCharacter(const std::string& text)
{
	float width = 0;
	for (unsigned char c : text) {
		if ((c & 0xc0) != 0x80)
			width += 10;
	}
	return width;
}


struct TruncationCase {
	const char*	text;
	uint32		mode;
	float		width;
	const char*	expected;
};


void
PrintTo(const TruncationCase& c, std::ostream* os)
{
	*os << '"';
	for (const char* p = c.text; *p != '\0'; p++) {
		unsigned char byte = (unsigned char)*p;
		if (byte >= 0x20 && byte < 0x7f)
			*os << *p;
		else {
			const char* kHex = "0123456789abcdef";
			*os << "\\x" << kHex[byte >> 4] << kHex[byte & 0xf];
		}
	}
	*os << "\" mode " << c.mode << " width " << c.width;
}


class TruncationTest : public testing::TestWithParam<TruncationCase> {
};


TEST_P(TruncationTest, KeepsAsMuchAsFits)
{
	const TruncationCase& c = GetParam();
	std::string result = TextTruncation::Truncate(c.text, c.mode, c.width,
		TenPerCharacter);
	EXPECT_EQ(result, c.expected);
	if (!result.empty()) {
		EXPECT_LE(TenPerCharacter(result), c.width);
	}
}


INSTANTIATE_TEST_SUITE_P(Modes, TruncationTest, testing::Values(
	// Text that fits stays as it is, to the pixel.
	TruncationCase{"abcdef", B_TRUNCATE_MIDDLE, 60, "abcdef"},
	TruncationCase{"", B_TRUNCATE_MIDDLE, 0, ""},
	// Middle: the front keeps the odd character.
	TruncationCase{"abcdefghij", B_TRUNCATE_MIDDLE, 60, "abc\xe2\x80\xa6ij"},
	TruncationCase{"abcdefghij", B_TRUNCATE_MIDDLE, 59, "ab\xe2\x80\xa6ij"},
	TruncationCase{"abcdefghij", B_TRUNCATE_MIDDLE, 20, "a\xe2\x80\xa6"},
	TruncationCase{"abcdefghij", B_TRUNCATE_MIDDLE, 10, "\xe2\x80\xa6"},
	TruncationCase{"/home/user/music/a.ogg", B_TRUNCATE_MIDDLE, 110,
		"/home\xe2\x80\xa6" "a.ogg"},
	// End and beginning.
	TruncationCase{"abcdefghij", B_TRUNCATE_END, 40, "abc\xe2\x80\xa6"},
	TruncationCase{"abcdefghij", B_TRUNCATE_BEGINNING, 40, "\xe2\x80\xa6hij"},
	// Not even the ellipsis fits.
	TruncationCase{"abcdefghij", B_TRUNCATE_MIDDLE, 9, ""},
	TruncationCase{"abcdefghij", B_TRUNCATE_END, -5, ""},
	// Multi-byte characters are kept whole.
	TruncationCase{"\xc3\xa4\xc3\xb6\xc3\xbc\xe2\x82\xac\xc3\x9f",
		B_TRUNCATE_MIDDLE, 40, "\xc3\xa4\xc3\xb6\xe2\x80\xa6\xc3\x9f"},
	// Bytes that are not UTF-8 count one each and are not merged.
	TruncationCase{"\xff\xfe" "abcd", B_TRUNCATE_END, 30,
		"\xff\xfe\xe2\x80\xa6"}
));


TEST(TruncationWidthTest, NeverExceedsTheWidthAtAnyWidth)
{
	// Uneven widths: the result must still fit and be as long as fits.
	auto uneven = [](const std::string& text) {
		float width = 0;
		for (unsigned char c : text)
			width += (c == 'm' || c == 'w') ? 14 : ((c & 0xc0) == 0x80 ? 0 : 6);
		return width;
	};
	std::string text = "mwmwiiiimwmwlllmmmwwwiii";
	for (float width = 0; width <= uneven(text) + 5; width += 1) {
		std::string result = TextTruncation::Truncate(text, B_TRUNCATE_MIDDLE,
			width, uneven);
		EXPECT_LE(uneven(result), width) << "width " << width;
		if (uneven(text) <= width) {
			EXPECT_EQ(result, text);
		} else if (!result.empty()) {
			EXPECT_NE(result.find("\xe2\x80\xa6"), std::string::npos);
		}
	}
}


TEST(TruncationWidthTest, KeepsTheMostThatFitsAtAnyWidth)
{
	// Uneven widths, and texts whose wide characters mislead an estimate
	// from the average width either way: the result is the longest that
	// fits.
	auto uneven = [](const std::string& text) {
		float width = 0;
		for (unsigned char c : text)
			width += c == 'W' ? 30 : ((c & 0xc0) == 0x80 ? 0 : 5);
		return width;
	};
	const std::string ellipsis = TextTruncation::kEllipsis;
	const char* const texts[] = {
		"WWWWWWWWiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiWW",
		"iiiiiiiiiiiiiiiiiiiiiiWWWWWWWWWWWWWWWWiiiiiiiiiiiiiiiiiiiii"};
	for (const std::string text : texts) {
		for (float width = 0; width <= uneven(text); width += 1) {
			std::string longest = uneven(text) <= width ? text : "";
			for (size_t keep = 0; longest != text && keep < text.size();
					keep++) {
				size_t front = (keep + 1) / 2;
				std::string candidate = text.substr(0, front) + ellipsis
					+ text.substr(text.size() - (keep - front));
				if (uneven(candidate) <= width)
					longest = candidate;
			}
			EXPECT_EQ(longest, TextTruncation::Truncate(text,
				B_TRUNCATE_MIDDLE, width, uneven))
				<< text << " at width " << width;
		}
	}
}

}	// namespace
