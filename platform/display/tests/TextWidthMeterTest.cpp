// The text width meter against Qt's own measure of the same text in the same
// font: the width it returns must be the very width Qt lays the text out
// at, whichever way the meter comes to it.
#include "DisplayConversions.h"
#include "TextWidthMeter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>

#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace BPrivate;


namespace BPrivate {

// The font by its name, for the test's name and its messages.
void
PrintTo(const FontSpec& font, std::ostream* out)
{
	*out << font.family << " " << font.style << " " << font.size;
}

}	// namespace BPrivate


namespace {


// The fonts the kits draw with (plain, bold and fixed at 12, the row
// buttons' 11) and a few other sizes and styles a view may set.
const FontSpec kFonts[] = {
	{"Noto Sans", "Regular", 12},
	{"Noto Sans", "Bold", 12},
	{"Noto Sans Mono", "Regular", 12},
	{"Noto Sans", "Regular", 11},
	{"Noto Sans", "Bold Italic", 9},
	{"Noto Sans", "Regular", 25},
};


std::string
Utf8(char32_t character)
{
	return QString::fromUcs4(&character, 1).toStdString();
}


// Letters and marks that kern, ligate or touch their neighbours in Latin
// fonts, for random texts dense in tricky pairs.
const char* const kTrickyAlphabet[] = {
	"A", "V", "W", "Y", "T", "L", "P", "F", "K", "f", "i", "j", "l", "r",
	"t", "y", "v", "w", "o", "e", "a", ".", ",", ":", ";", "'", "\"", "-",
	" ", "/", "1", "7", "\xc3\x80", "\xc3\xa9", "\xc5\xb8", "\xc5\xa4",
	"\xe2\x80\xa6", "\xe2\x80\x93", "\xe2\x80\x9c", "\xe2\x80\x99",
	"\xc2\xa0", "\xc3\x9f", "\xe1\xba\x9e", "\xe1\xbb\xb2", "fi", "ffl",
};


// Characters the meter does not sum, mixed into texts so that the same
// meter serves both ways in turn.
const char* const kOtherCharacters[] = {
	"\t", "\xcc\x81", "\xe2\x81\x84", "\xd7\xa9", "\xd8\xb9", "\xe6\xbc\xa2",
	"\xf0\x9f\x98\x80", "\xe2\x80\x8d", "\xc2\xad", "\xe2\x80\xa8",
	"\xe2\x80\xae", "\xc2\x9c", "\xe2\x80\x83", "\xef\xac\x81",
};


class TextWidthMeterTest : public testing::TestWithParam<FontSpec> {
public:
	static void SetUpTestSuite()
	{
		static int argc = 1;
		static char name[] = "text_width_meter_test";
		static char* argv[] = {name, nullptr};
		if (QGuiApplication::instance() == nullptr)
			sApplication = new QGuiApplication(argc, argv);
	}

	static void TearDownTestSuite()
	{
		delete sApplication;
		sApplication = nullptr;
	}

protected:
	void SetUp() override
	{
		fFont = MakeQFont(GetParam());
		fMeter = std::make_unique<TextWidthMeter>(fFont);
		fQt = std::make_unique<QFontMetricsF>(fFont);
	}

	float QtWidth(const std::string& text) const
	{
		// The text as a line of it is drawn, controls shown by name.
		return (float)fQt->horizontalAdvance(MakeShownLineQString(text));
	}

	void ExpectQtWidth(const std::string& text)
	{
		EXPECT_EQ(fMeter->Width(text.c_str()), QtWidth(text))
			<< "text \"" << text.substr(0, 100) << "\" (" << text.size()
			<< " bytes) in " << GetParam().family << " "
			<< GetParam().style << " " << GetParam().size;
	}

	void ExpectQtWidths(const std::vector<std::string>& texts)
	{
		for (const std::string& text : texts)
			ExpectQtWidth(text);
	}

	std::string RandomText(std::mt19937& random,
		const std::vector<std::string>& alphabet, size_t maxLength)
	{
		std::uniform_int_distribution<size_t> length(1, maxLength);
		std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
		std::string text;
		for (size_t count = length(random); count > 0; count--)
			text += alphabet[pick(random)];
		return text;
	}

	static QGuiApplication* sApplication;
	QFont fFont;
	std::unique_ptr<TextWidthMeter> fMeter;
	std::unique_ptr<QFontMetricsF> fQt;
};

QGuiApplication* TextWidthMeterTest::sApplication = nullptr;


TEST_P(TextWidthMeterTest, TrickyTextsMeasureAsQtLaysThemOut)
{
	ExpectQtWidths({
		// kerning pairs, alone, repeated and among others
		"AV", "VA", "AVAVAV", "To", "Te", "Ty", "y.", "r,", "LT", "P.",
		"\"A\"", "'Y'", "Wo Yo", "F.A.T.",
		// ligature candidates
		"fi", "fl", "ff", "ffi", "ffl", "office", "waffle", "fj", "ft",
		// accents, Latin Extended, capitals and digits
		"\xc3\x80\xc3\x89\xc3\x8e\xc3\xb5\xc3\xbc", "\xc5\xa6\xc5\xa7 \xc7\x84 \xc7\x85",
		"\xe1\xb9\xbc\xe1\xb9\xbd \xe1\xba\x9e \xe1\xbb\xb8", "0123456789",
		"1,000.00", "2026-12-22", "\xc3\x9f\xc3\x9f",
		// spaces and punctuation, the ellipsis of a shortened text
		" ", "  ", " a ", "  leading and trailing  ", "a\xc2\xa0" "b",
		"\xe2\x80\xa6", "path/to/a\xe2\x80\xa6" "b.mp3",
		"\xe2\x80\x93\xe2\x80\x94\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c"
			"\xe2\x80\x9d\xe2\x80\xa2\xe2\x80\xb0\xe2\x80\xb9\xe2\x80\xba",
		"/home/user/Music/Artist - Title (Remix).mp3",
		"Search \"Some Artist\" on the encyclopedia",
		// what Qt measures whole: tabs, fractions, marks, right to left,
		// other scripts, joiners, separators, controls, fallback fonts
		"a\tb", "\t", "1\xe2\x81\x84" "2", "123\xe2\x81\x84" "456",
		"e\xcc\x81", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", "ab\xd8\xb9\xd8\xb1" "cd",
		"\xe6\xbc\xa2\xe5\xad\x97", "A\xe2\x80\x8d" "B", "A\xc2\xad" "B",
		"a\xe2\x80\xa8" "b", "a\xe2\x80\xae" "bc", "ab\xc2\x9c" "cd",
		"smile \xf0\x9f\x98\x80", "\xef\xac\x81", "A\xe2\x80\x83" "V",
	});
}


TEST_P(TextWidthMeterTest, LongTextsMeasureAsQtLaysThemOut)
{
	// Qt shapes at most 4,096 characters at a time.
	std::string repeated;
	while (repeated.size() < 5000)
		repeated += "AVATAR To. Wo ";
	std::string path = "/";
	for (int i = 0; i < 200; i++)
		path += "folder" + std::to_string(i) + "/";
	ExpectQtWidths({repeated.substr(0, 4095), repeated.substr(0, 4096),
		repeated.substr(0, 4097), repeated, repeated + repeated, path,
		repeated + "\t" + path});
}


TEST_P(TextWidthMeterTest, RandomTextsMeasureAsQtLaysThemOut)
{
	std::vector<std::string> tricky(std::begin(kTrickyAlphabet),
		std::end(kTrickyAlphabet));
	std::vector<std::string> mixed = tricky;
	mixed.insert(mixed.end(), std::begin(kOtherCharacters),
		std::end(kOtherCharacters));
	// The characters just outside the ranges the meter sums.
	for (char32_t c : {0x7f, 0x85, 0x9f, 0x250, 0x2b0, 0x2000, 0x200b, 0x200e,
			0x2028, 0x202f, 0x205f, 0x2060, 0x2070, 0x1dff, 0x1f00}) {
		mixed.push_back(Utf8(c));
	}

	std::mt19937 random(20261222);
	for (int i = 0; i < 2000; i++)
		ExpectQtWidth(RandomText(random, tricky, 24));
	for (int i = 0; i < 1000; i++)
		ExpectQtWidth(RandomText(random, mixed, 16));
}


TEST_P(TextWidthMeterTest, TextsOfManyDistinctPairsMeasureAsQtLaysThemOut)
{
	// Every character of the ranges the meter may sum.
	std::vector<std::string> latin;
	for (char32_t c = 0x20; c < 0x250; c++) {
		if (c < 0x7f || c > 0x9f)
			latin.push_back(Utf8(c));
	}
	for (char32_t c = 0x1e00; c < 0x1f00; c++)
		latin.push_back(Utf8(c));
	for (char32_t c = 0x2010; c < 0x205f; c++)
		latin.push_back(Utf8(c));

	// Enough distinct pairs to fill the meter's table of them, so that it
	// starts afresh; then texts whose pairs it has dropped.
	std::mt19937 random(1222);
	std::vector<std::string> texts;
	for (int i = 0; i < 3000; i++)
		texts.push_back(RandomText(random, latin, 24));
	ExpectQtWidths(texts);
	ExpectQtWidths(std::vector<std::string>(texts.begin(),
		texts.begin() + 200));
}


TEST_P(TextWidthMeterTest, InvalidUtf8MeasuresAsQtDecodesIt)
{
	ExpectQtWidths({
		"\xff", "a\xfe" "b", "\xc0\x80", "\xc1\xbf", "\xe0\x80\xaf",
		"\xed\xa0\x80", "\xed\xbf\xbf" "A", "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80",
		"A\xe2\x80", "V\xc3", "\xe2\x80\xa6\x80", "\x80\x80", "To\xf0\x9f\x98",
	});

	std::mt19937 random(4711);
	std::uniform_int_distribution<int> byte(1, 255);
	std::uniform_int_distribution<int> length(1, 12);
	for (int i = 0; i < 1000; i++) {
		std::string text;
		for (int count = length(random); count > 0; count--) {
			// Mostly letters, so that broken sequences sit between
			// summable characters.
			int value = byte(random);
			text += (char)(value < 128 ? 'A' + value % 26 : value);
		}
		ExpectQtWidth(text);
	}
}


TEST_P(TextWidthMeterTest, NoTextHasNoWidth)
{
	EXPECT_EQ(fMeter->Width(nullptr), 0.0f);
	EXPECT_EQ(fMeter->Width(""), 0.0f);
}


INSTANTIATE_TEST_SUITE_P(KitFonts, TextWidthMeterTest,
	testing::ValuesIn(kFonts),
	[](const testing::TestParamInfo<FontSpec>& info) {
		std::string name = info.param.family + info.param.style
			+ std::to_string((int)info.param.size);
		std::erase(name, ' ');
		return name;
	});


}	// namespace
