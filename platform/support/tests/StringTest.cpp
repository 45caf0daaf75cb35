/*
 * Checks BString from the outside: formatting, replacing, searching, editing, buffer access and
 * comparison. Most tests run a table of cases, each on a fresh string or on a result already
 * computed, and print the case on failure. Null arguments, offsets outside the string and text
 * taken from the string under test get the most attention, because those are where clamping and
 * copying matter.
 */
#include <String.h>

#include <gtest/gtest.h>

#include <string>


TEST(StringTest, FormattingGrowsAsTheTextNeeds)
{
	std::string longText(5000, 'x');
	BString text;
	// Long enough to overflow the 256-byte buffer on the stack, so the text is formatted a second
	// time into one of its exact size. The brackets, the bar and "42" make up the 5 extra bytes.
	text.SetToFormat("[%s|%d]", longText.c_str(), 42);
	EXPECT_EQ(text.Length(), 5000 + 5);
	EXPECT_EQ(std::string(text.String()), "[" + longText + "|42]");

	// Fits the stack buffer. The 5 bytes of " [L] " and a field padded to 41 give 46, with "name"
	// starting at 5.
	text.SetToFormat(" [L] %-41s", "name");
	EXPECT_EQ(text.Length(), 46);
	EXPECT_EQ(text.FindFirst("name"), 5);

	BString stream;
	// The values lie outside the range of int or need a sign, so a conversion that is too narrow
	// would show in the text.
	stream << "n=" << int32(-3) << ' ' << uint32(4000000000u) << ' '
		<< int64(-9000000000LL) << ' ' << 1.5f;
	EXPECT_STREQ(stream.String(), "n=-3 4000000000 -9000000000 1.50");
}


TEST(StringTest, ReplaceAllGoesOnceFromLeftToRight)
{
	struct Case {
		const char* text;
		const char* pattern;
		const char* with;
		const char* expected;
	} cases[] = {
		{"a <v> b <v>", "<v>", "x y", "a x y b x y"},
		{"<v>", "<v>", "<v>", "<v>"},
			// inserted text is not searched again
		{"aaaa", "aa", "b", "bb"},
		{"aaa", "aa", "b", "ba"},
			// overlapping matches: the leftmost wins
		{"abc", "", "x", "abc"},
		{"abc", nullptr, "x", "abc"},
		{"a b c", " ", nullptr, "abc"},
		{"", "a", "b", ""},
		{"abab", "ab", "abab", "abababab"},
	};
	// The default offset and no limit apply here; both are tried separately below.
	for (const Case& c : cases) {
		BString text(c.text);
		text.ReplaceAll(c.pattern, c.with);
		EXPECT_STREQ(text.String(), c.expected)
			<< c.text << " / " << (c.pattern ? c.pattern : "NULL");
	}

	BString limited("x-x-x-x");
	// Starting at 1 skips the first "x", and the limit of 2 leaves the last one.
	limited.Replace("x", "yy", 2, 1);
	EXPECT_STREQ(limited.String(), "x-yy-yy-x");
	limited.ReplaceAll("x", "z", 100);
	EXPECT_STREQ(limited.String(), "x-yy-yy-x");
		// an offset past the end replaces nothing

	BString itself("ab");
	// The pattern is the string's own buffer, which must not change before the last search.
	itself.ReplaceAll(itself.String(), "[ab]");
	EXPECT_STREQ(itself.String(), "[ab]");
		// a pattern taken from the string itself stays valid throughout

	BString spaces("a b  c");
	spaces.ReplaceAll(' ', '+');
	EXPECT_STREQ(spaces.String(), "a+b++c");
	BString first("x-x-x");
	// ReplaceFirst gives "yy-x-x"; ReplaceLast then changes only the final "x".
	first.ReplaceFirst("x", "yy").ReplaceLast("x", "z");
	EXPECT_STREQ(first.String(), "yy-x-z");
}


TEST(StringTest, FindsFirstAndLast)
{
	BString text("one two one");
	struct Case {
		int32 found, expected;
	} cases[] = {
		{text.FindFirst("one"), 0},
		{text.FindFirst("one", 1), 8},
		{text.FindFirst("three"), B_ERROR},
		{text.FindFirst("one", 50), B_ERROR},
		{text.FindFirst("one", -1), B_ERROR},
		{text.FindFirst(""), 0},
		{text.FindFirst('t'), 4},
		{text.FindLast("one"), 8},
		{text.FindLast("one", 10), 0},
		{text.FindLast('o'), 8},
		{text.FindLast("one two one and more"), B_ERROR},
		{text.IFindFirst("TWO"), 4},
		{BString().FindFirst("a"), B_ERROR},
	};
	// The searches already ran while the table was built; the index tells which entry failed.
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
		EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
}


TEST(StringTest, TruncateRemoveAndInsertClampToTheString)
{
	struct Case {
		void (*edit)(BString&);
		const char* expected;
	} cases[] = {
		{[](BString& s) { s.Truncate(3); }, "abc"},
		{[](BString& s) { s.Truncate(99); }, "abcdef"},
		{[](BString& s) { s.Truncate(-1); }, ""},
		{[](BString& s) { s.Remove(1, 2); }, "adef"},
		{[](BString& s) { s.Remove(4, 99); }, "abcd"},
		{[](BString& s) { s.Remove(-2, 3); }, "bcdef"},
		{[](BString& s) { s.Remove(10, 1); }, "abcdef"},
		{[](BString& s) { s.Insert("XY", 2); }, "abXYcdef"},
		{[](BString& s) { s.Insert("XY", 99); }, "abcdefXY"},
		{[](BString& s) { s.Insert("XYZ", 1, -5); }, "Xabcdef"},
		{[](BString& s) { s.Prepend("> "); }, "> abcdef"},
		{[](BString& s) { s.Append("ghij", 2); }, "abcdefgh"},
		{[](BString& s) { s.Append(nullptr); }, "abcdef"},
		{[](BString& s) { s.SetTo(s.String() + 2); }, "cdef"},
		{[](BString& s) { s.Append(s.String(), 3); }, "abcdefabc"},
		{[](BString& s) { s.CopyInto(s, 2, 2); }, "cd"},
	};
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		BString text("abcdef");
		// Each edit gets its own "abcdef", so no case depends on an earlier one.
		cases[i].edit(text);
		EXPECT_STREQ(text.String(), cases[i].expected) << "case " << i;
		// EXPECT_STREQ stops at the first zero byte. Comparing the length too reveals stray bytes
		// behind it.
		EXPECT_EQ(text.Length(), int32(strlen(cases[i].expected)));
	}
}


// Past the short-string buffer, so that growing the string moves its bytes
// while the text taken from them is still being read.
TEST(StringTest, TextTakenFromTheStringItselfSurvivesItsGrowth)
{
	// Two different halves make it visible when bytes are read from the wrong place after a move.
	const std::string long1(40, 'a');
	const std::string long2 = long1 + std::string(40, 'b');
	struct Case {
		void (*edit)(BString&);
		std::string expected;
	} cases[] = {
		{[](BString& s) { s.Append(s.String()); }, long2 + long2},
		{[](BString& s) { s.Prepend(s.String()); }, long2 + long2},
		{[](BString& s) { s.Insert(s.String() + 30, 20, 5); },
			long2.substr(0, 5) + long2.substr(30, 20) + long2.substr(5)},
		{[](BString& s) { s.SetTo(s.String() + 35, 10); }, long2.substr(35, 10)},
	};
	for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++) {
		BString text(long2.c_str());
		cases[i].edit(text);
		EXPECT_EQ(std::string(text.String()), cases[i].expected) << "case " << i;
	}
}


TEST(StringTest, LockedBufferTakesTheWrittenLength)
{
	BString text("abc");
	// Grows the string from 3 to 10 bytes; strcpy's terminator goes into the byte after them.
	char* buffer = text.LockBuffer(10);
	strcpy(buffer, "0123456789");
	text.UnlockBuffer();
	EXPECT_STREQ(text.String(), "0123456789");

	// A smaller request leaves the 10 bytes in place. The zero written at index 2 then ends the
	// text, so "01" remains.
	buffer = text.LockBuffer(4);
	buffer[2] = '\0';
	text.UnlockBuffer();
	EXPECT_EQ(text.Length(), 2);
	EXPECT_EQ(text.ByteAt(1), '1');
	EXPECT_EQ(text.ByteAt(2), '\0');
	EXPECT_EQ(text[-1], '\0');
}


TEST(StringTest, ComparesAndCopiesAsValues)
{
	BString a("apple");
	BString b(a);
	// Changing the copy must not show in a, which is checked next.
	b << "s";
	EXPECT_STREQ(a.String(), "apple");
	EXPECT_TRUE(a < b);
	EXPECT_TRUE(a == "apple");
	EXPECT_TRUE("apple" == a);
	EXPECT_TRUE(a != b);
	EXPECT_EQ(a.ICompare("APPLE"), 0);
	EXPECT_EQ(BString(nullptr).Length(), 0);
	EXPECT_STREQ(BString(nullptr).String(), "");
	EXPECT_STREQ(BString("abcdef", 3).String(), "abc");
	// The two bytes c3 a9 form a single character.
	EXPECT_EQ(BString("h\xc3\xa9llo").CountChars(), 5);
}
