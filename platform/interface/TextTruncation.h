/*
 * TextTruncation: shortening text to a width, the way BFont::TruncateString
 * does it, independent of any font so that it can be checked with any
 * metrics.
 */
#ifndef _TEXT_TRUNCATION_H
#define _TEXT_TRUNCATION_H

#include <SupportDefs.h>

#include <functional>
#include <string>
#include <vector>


namespace BPrivate {


class TextTruncation {
public:
	typedef std::function<float(const std::string&)> WidthFunction;

	// The ellipsis put where characters were taken out.
	static	const char* const	kEllipsis;

	// Returns text shortened so that width(result) <= maxWidth, taking
	// whole UTF-8 characters out at the end, the beginning or the middle
	// (B_TRUNCATE_END, _BEGINNING, _MIDDLE; _SMART is taken as _MIDDLE) and
	// putting kEllipsis in their place. Keeps as many characters as fit;
	// in the middle, the front keeps one more than the back when the count
	// is odd. Text that fits is returned as it is; when not even the
	// ellipsis fits, the result is empty. Bytes that are not valid UTF-8
	// count as one character each.
	static	std::string			Truncate(const std::string& text, uint32 mode,
									float maxWidth,
									const WidthFunction& width);

private:
	static	void				_Compose(const std::string& text,
									const std::vector<size_t>& starts,
									uint32 mode, size_t keep,
									std::string* result);
};


}	// namespace BPrivate


#endif	// _TEXT_TRUNCATION_H
