/*
 * Implements a mutable byte string on top of one std::string, fData. Short overloads hand over to
 * fuller ones: C string appends and prepends end in Insert, text replacements in _Replace
 * (ReplaceLast excepted), integer output in the two long long operators. A null C string counts as
 * empty when it is set, inserted or compared, while the searches answer B_BAD_VALUE. Insert and
 * SetTo first copy text that lies inside fData, so callers may pass parts of the string itself.
 * Pointers from String() and LockBuffer() last only until the string next changes.
 */
#include <String.h>

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <functional>
#include <string_view>


namespace {

// Lets a null argument reach std::string and strcmp, which both need a real string.
const char*
OrEmpty(const char* string)
{
	return string != NULL ? string : "";
}


// The length of string, at most maxLength (negative: no limit).
size_t
BoundedLength(const char* string, int32 maxLength)
{
	// Null has to be caught before strlen or strnlen would read through it.
	if (string == NULL || maxLength == 0)
		return 0;
	if (maxLength < 0)
		return strlen(string);
	// Reads no further than maxLength bytes, so string needs no terminator within them. "abcdef"
	// with a limit of 3 gives 3, and with a limit of 9 gives 6.
	return strnlen(string, maxLength);
}


// Whether string points into data's own bytes, which a change of data may
// move or overwrite before they are read.
bool
PointsInto(const std::string& data, const char* string)
{
	// The two pointers may belong to unrelated objects. std::less_equal still orders such pointers
	// consistently, which the plain <= operator does not promise.
	const std::less_equal<const char*> notAfter;
	// The end counts as inside: a pointer to the terminator also lies in the buffer that a change
	// may replace.
	return notAfter(data.data(), string)
		&& notAfter(string, data.data() + data.size());
}


// strcmp and strcasecmp promise only the sign of their result, so it is reduced to -1, 0 or 1. For
// 7 this is 1 - 0, for -7 it is 0 - 1.
int
Sign(int value)
{
	return (value > 0) - (value < 0);
}

} // namespace


BString::BString()
{
}


BString::BString(const char* string)
	:
	fData(OrEmpty(string))
{
}


BString::BString(const char* string, int32 maxLength)
	:
	fData(OrEmpty(string), BoundedLength(string, maxLength))
{
}


BString::BString(const BString& other)
	:
	fData(other.fData)
{
}


BString::BString(BString&& other) noexcept
	:
	fData(std::move(other.fData))
{
	// A moved-from std::string holds an unspecified value; clearing it makes other reliably empty.
	other.fData.clear();
}


BString::~BString()
{
}


const char*
BString::String() const
{
	return fData.c_str();
}


int32
BString::Length() const
{
	// A count of bytes, not characters. Offsets throughout the class are byte offsets of the same
	// int32 type.
	return static_cast<int32>(fData.size());
}


int32
BString::CountChars() const
{
	int32 count = 0;
	for (unsigned char byte : fData) {
		// UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each sequence counts
		// once at its lead byte. "h\xc3\xa9llo" has 6 bytes but gives 5, because 0xa9 & 0xc0 is
		// 0x80.
		if ((byte & 0xc0) != 0x80)
			count++;
	}
	return count;
}


BString&
BString::operator=(const BString& other)
{
	fData = other.fData;
	return *this;
}


BString&
BString::operator=(BString&& other) noexcept
{
	fData = std::move(other.fData);
	other.fData.clear();
	return *this;
}


BString&
BString::operator=(const char* string)
{
	return SetTo(string);
}


BString&
BString::SetTo(const char* string)
{
	return SetTo(string, -1);
}


BString&
BString::SetTo(const char* string, int32 maxLength)
{
	const size_t length = BoundedLength(string, maxLength);
	if (PointsInto(fData, string)) {
		// The new text is complete before fData gives up its old bytes. On "abcdef",
		// SetTo(String() + 2) copies "cdef" and then swaps it in.
		std::string copy(string, length);
		fData.swap(copy);
	} else
		fData.assign(OrEmpty(string), length);
	return *this;
}


BString&
BString::SetToFormat(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	SetToFormatVarArgs(format, args);
	va_end(args);
	return *this;
}


BString&
BString::SetToFormatVarArgs(const char* format, va_list args)
{
	if (format == NULL) {
		fData.clear();
		return *this;
	}
	char small[256];
	va_list copy;
	// vsnprintf uses up the list it is given. The first attempt works on a copy so that args is
	// still fresh for the second.
	va_copy(copy, args);
	int length = vsnprintf(small, sizeof(small), format, copy);
	va_end(copy);
	if (length < 0) {
		fData.clear();
		return *this;
	}
	// The returned length leaves out the terminator, so 255 bytes still fit into small and 256 do
	// not.
	if (static_cast<size_t>(length) < sizeof(small)) {
		fData.assign(small, length);
		return *this;
	}
	std::string text(length, '\0');
	// The extra byte is the terminator, which lands on the one std::string keeps after its text.
	// Formatting goes into a separate string because the arguments may point into fData, which
	// must stay intact until the swap.
	vsnprintf(text.data(), length + 1, format, args);
	fData.swap(text);
	return *this;
}


BString&
BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	if (&into == this) {
		// The source becomes a separate object, so the nested call takes the path below and the
		// recursion ends after one step.
		BString copy(*this);
		return copy.CopyInto(into, fromOffset, length);
	}
	// substr throws for a start past the end. Clamping makes such an offset yield an empty result
	// instead, as a negative length does.
	int32 from = _Clamp(fromOffset);
	into.fData = fData.substr(from, std::max<int32>(length, 0));
	return into;
}


BString&
BString::Append(const BString& other)
{
	fData.append(other.fData);
	return *this;
}


BString&
BString::Append(const char* string)
{
	return Append(string, -1);
}


BString&
BString::Append(const char* string, int32 length)
{
	return Insert(string, length, Length());
}


BString&
BString::Append(char c, int32 count)
{
	return Insert(c, count, Length());
}


BString&
BString::Prepend(const char* string)
{
	return Insert(string, 0);
}


BString&
BString::Insert(const char* string, int32 position)
{
	return Insert(string, -1, position);
}


BString&
BString::Insert(const char* string, int32 length, int32 position)
{
	const size_t bounded = BoundedLength(string, length);
	if (PointsInto(fData, string)) {
		// Inserting may move or shift the bytes string points to, so they are copied first. The
		// length was measured above, while they were still in place.
		std::string copy(string, bounded);
		fData.insert(_Clamp(position), copy);
	} else
		fData.insert(_Clamp(position), OrEmpty(string), bounded);
	return *this;
}


BString&
BString::Insert(char c, int32 count, int32 position)
{
	// A negative count would turn into a huge size_t, so it is raised to 0 and inserts nothing.
	fData.insert(_Clamp(position), std::max<int32>(count, 0), c);
	return *this;
}


BString&
BString::Truncate(int32 newLength, bool)
{
	// Only ever shortens: a larger newLength leaves the string alone, and a negative one empties
	// it.
	if (newLength < Length())
		fData.resize(std::max<int32>(newLength, 0));
	return *this;
}


BString&
BString::Remove(int32 from, int32 length)
{
	// The part of the range before the string is cut off, not shifted into it. On "abcdef",
	// Remove(-2, 3) becomes from 0 and length 1, leaving "bcdef".
	if (from < 0) {
		length += from;
		from = 0;
	}
	// erase throws when from lies past the end, hence the test. It trims a length that reaches
	// beyond the end by itself.
	if (from < Length() && length > 0)
		fData.erase(from, length);
	return *this;
}


int
BString::Compare(const BString& other) const
{
	return Sign(strcmp(String(), other.String()));
}


int
BString::Compare(const char* string) const
{
	return Sign(strcmp(String(), OrEmpty(string)));
}


int
BString::ICompare(const BString& other) const
{
	return ICompare(other.String());
}


int
BString::ICompare(const char* string) const
{
	return Sign(strcasecmp(String(), OrEmpty(string)));
}


// Equality of two BStrings looks at all bytes, including those after an embedded zero. The other
// operators go through Compare, where strcmp stops at the first zero. A null C string compares
// equal to an empty string.
bool BString::operator==(const BString& other) const { return fData == other.fData; }
bool BString::operator!=(const BString& other) const { return fData != other.fData; }
bool BString::operator<(const BString& other) const { return Compare(other) < 0; }
bool BString::operator<=(const BString& other) const { return Compare(other) <= 0; }
bool BString::operator>(const BString& other) const { return Compare(other) > 0; }
bool BString::operator>=(const BString& other) const { return Compare(other) >= 0; }
bool BString::operator==(const char* string) const { return Compare(string) == 0; }
bool BString::operator!=(const char* string) const { return Compare(string) != 0; }
bool BString::operator<(const char* string) const { return Compare(string) < 0; }
bool BString::operator<=(const char* string) const { return Compare(string) <= 0; }
bool BString::operator>(const char* string) const { return Compare(string) > 0; }
bool BString::operator>=(const char* string) const { return Compare(string) >= 0; }


int32
BString::FindFirst(const char* string) const
{
	return FindFirst(string, 0);
}


int32
BString::FindFirst(const char* string, int32 fromOffset) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	// An offset equal to Length() is allowed, so an empty pattern can be found at the very end.
	if (fromOffset < 0 || fromOffset > Length())
		return B_ERROR;
	size_t found = fData.find(string, fromOffset);
	return found == std::string::npos ? B_ERROR : static_cast<int32>(found);
}


int32
BString::FindFirst(char c) const
{
	return FindFirst(c, 0);
}


int32
BString::FindFirst(char c, int32 fromOffset) const
{
	// Unlike the text search, this refuses an offset equal to Length(), since no byte starts
	// there.
	if (fromOffset < 0 || fromOffset >= Length())
		return B_ERROR;
	size_t found = fData.find(c, fromOffset);
	return found == std::string::npos ? B_ERROR : static_cast<int32>(found);
}


int32
BString::FindLast(const char* string) const
{
	return FindLast(string, Length());
}


int32
BString::FindLast(const char* string, int32 beforeOffset) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	int32 patternLength = strlen(string);
	// A match must end at or before beforeOffset, while rfind limits where it starts, so the
	// pattern's length is taken off. For "one" in "one two one" with beforeOffset 10, lastStart is
	// 7; the match at 8 is ruled out and 0 is returned.
	int32 lastStart = std::min(beforeOffset, Length()) - patternLength;
	if (lastStart < 0)
		return B_ERROR;
	size_t found = fData.rfind(string, lastStart);
	return found == std::string::npos ? B_ERROR : static_cast<int32>(found);
}


int32
BString::FindLast(char c) const
{
	return FindLast(c, Length());
}


int32
BString::FindLast(char c, int32 beforeOffset) const
{
	// beforeOffset itself is excluded, but rfind includes the position it gets, hence the 1 taken
	// off.
	int32 last = std::min(beforeOffset, Length()) - 1;
	if (last < 0)
		return B_ERROR;
	size_t found = fData.rfind(c, last);
	return found == std::string::npos ? B_ERROR : static_cast<int32>(found);
}


int32
BString::IFindFirst(const char* string, int32 fromOffset) const
{
	if (string == NULL)
		return B_BAD_VALUE;
	if (fromOffset < 0 || fromOffset > Length())
		return B_ERROR;
	size_t patternLength = strlen(string);
	// Adding on the left avoids fData.size() - patternLength, which would wrap around for a
	// pattern longer than the string.
	for (size_t i = fromOffset; i + patternLength <= fData.size(); i++) {
		if (strncasecmp(fData.c_str() + i, string, patternLength) == 0)
			return static_cast<int32>(i);
	}
	return B_ERROR;
}


BString&
BString::ReplaceAll(char replaceThis, char withThis, int32 fromOffset)
{
	return Replace(replaceThis, withThis, INT32_MAX, fromOffset);
}


BString&
BString::Replace(char replaceThis, char withThis, int32 maxReplaceCount,
	int32 fromOffset)
{
	// maxReplaceCount drops only on a match, so it limits replacements and not the bytes looked
	// at.
	for (int32 i = std::max<int32>(fromOffset, 0);
			i < Length() && maxReplaceCount > 0; i++) {
		if (fData[i] == replaceThis) {
			fData[i] = withThis;
			maxReplaceCount--;
		}
	}
	return *this;
}


BString&
BString::ReplaceFirst(const char* replaceThis, const char* withThis)
{
	return Replace(replaceThis, withThis, 1);
}


BString&
BString::ReplaceLast(const char* replaceThis, const char* withThis)
{
	// An empty pattern would be found at the end of the string, and withThis would then be
	// appended.
	if (replaceThis == NULL || replaceThis[0] == '\0')
		return *this;
	int32 index = FindLast(replaceThis);
	if (index >= 0)
		fData.replace(index, strlen(replaceThis), OrEmpty(withThis));
	return *this;
}


BString&
BString::ReplaceAll(const char* replaceThis, const char* withThis,
	int32 fromOffset)
{
	return Replace(replaceThis, withThis, INT32_MAX, fromOffset);
}


BString&
BString::Replace(const char* replaceThis, const char* withThis,
	int32 maxReplaceCount, int32 fromOffset)
{
	return _Replace(replaceThis, withThis, maxReplaceCount, fromOffset);
}


char
BString::operator[](int32 index) const
{
	return ByteAt(index);
}


char
BString::ByteAt(int32 index) const
{
	// Out-of-range indexes, negative ones included, read as a zero byte, which is also what an
	// embedded zero gives.
	if (index < 0 || index >= Length())
		return 0;
	return fData[index];
}


char*
BString::LockBuffer(int32 maxLength)
{
	// Never shrinks, so the existing text stays readable in the buffer. maxLength leaves out the
	// terminator, for which std::string has one byte more. Finish with UnlockBuffer(), or the
	// padding zeros remain part of the string.
	if (maxLength > Length())
		fData.resize(maxLength, '\0');
	return fData.data();
}


BString&
BString::UnlockBuffer(int32 length)
{
	// Without a usable length the text is taken to end at the first zero byte, or at the full size
	// when there is none.
	if (length < 0 || length > Length())
		length = strnlen(fData.c_str(), fData.size());
	fData.resize(length);
	return *this;
}


BString& BString::operator<<(const char* string) { return Append(string); }
BString& BString::operator<<(const BString& other) { return Append(other); }
BString& BString::operator<<(char c) { return Append(c, 1); }
BString& BString::operator<<(bool value) { return Append(value ? "true" : "false"); }


BString&
BString::operator<<(int value)
{
	return *this << static_cast<long long>(value);
}


BString&
BString::operator<<(unsigned int value)
{
	return *this << static_cast<unsigned long long>(value);
}


BString&
BString::operator<<(long value)
{
	return *this << static_cast<long long>(value);
}


BString&
BString::operator<<(unsigned long value)
{
	return *this << static_cast<unsigned long long>(value);
}


BString&
BString::operator<<(long long value)
{
	fData.append(std::to_string(value));
	return *this;
}


BString&
BString::operator<<(unsigned long long value)
{
	fData.append(std::to_string(value));
	return *this;
}


BString&
BString::operator<<(float value)
{
	return *this << static_cast<double>(value);
}


BString&
BString::operator<<(double value)
{
	BString number;
	// Two decimals, always: 1.5 is appended as "1.50".
	number.SetToFormat("%.2f", value);
	return Append(number);
}


// An offset into the string, moved into 0 ... Length().
int32
BString::_Clamp(int32 offset) const
{
	return std::clamp<int32>(offset, 0, Length());
}


BString&
BString::_Replace(const char* replaceThis, const char* withThis,
	int32 maxCount, int32 fromOffset)
{
	// An empty pattern matches at every position without moving start forward, so it is refused
	// here.
	if (replaceThis == NULL || replaceThis[0] == '\0' || maxCount <= 0)
		return *this;
	// Most calls find nothing to replace: those leave the string untouched
	// and allocate nothing. The others build the result in one buffer sized
	// for the first match and grown only when the replacement is longer.
	const std::string_view pattern(replaceThis);
	// Both views may point into fData. They stay valid because fData is only read until the final
	// swap.
	const std::string_view replacement(OrEmpty(withThis));
	size_t start = _Clamp(fromOffset);
	size_t found = fData.find(pattern, start);
	if (found == std::string::npos)
		return *this;
	std::string result;
	// Cannot wrap around: a match was found, so the pattern is no longer than fData.
	result.reserve(fData.size() - pattern.size() + replacement.size());
	result.append(fData, 0, start);
	do {
		// Copies the text between matches, then the replacement. In "x-x-x-x", replacing "x" with
		// "yy" twice from offset 1 starts with "x", adds "-yy" for each of the matches at 2 and 4,
		// and ends with "-x", giving "x-yy-yy-x".
		result.append(fData, start, found - start);
		result.append(replacement);
		start = found + pattern.size();
		maxCount--;
		// The search resumes in the old text behind the match, so inserted text is never searched
		// and a replacement may contain the pattern.
		found = maxCount > 0 ? fData.find(pattern, start) : std::string::npos;
	} while (found != std::string::npos);
	result.append(fData, start, std::string::npos);
	fData.swap(result);
	return *this;
}


// The operands change sides, so each order turns round as well: string < other is answered by
// other > string.
bool operator==(const char* string, const BString& other) { return other == string; }
bool operator!=(const char* string, const BString& other) { return other != string; }
bool operator<(const char* string, const BString& other) { return other > string; }
bool operator<=(const char* string, const BString& other) { return other >= string; }
bool operator>(const char* string, const BString& other) { return other < string; }
bool operator>=(const char* string, const BString& other) { return other <= string; }


int
Compare(const BString& a, const BString& b)
{
	return a.Compare(b);
}


int
ICompare(const BString& a, const BString& b)
{
	return a.ICompare(b);
}
