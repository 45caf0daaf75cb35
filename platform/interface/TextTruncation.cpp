#include "TextTruncation.h"

#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>


namespace BPrivate {


const char* const TextTruncation::kEllipsis = "\xe2\x80\xa6";


// Byte offsets at which the characters of text start, plus text.size().
static std::vector<size_t>
CharacterStarts(const std::string& text)
{
	std::vector<size_t> starts;
	size_t i = 0;
	while (i < text.size()) {
		starts.push_back(i);
		unsigned char lead = (unsigned char)text[i];
		size_t length = 1;
		if (lead >= 0xf0 && lead <= 0xf4)
			length = 4;
		else if (lead >= 0xe0)
			length = 3;
		else if (lead >= 0xc2 && lead < 0xe0)
			length = 2;
		// Only well-formed sequences are taken whole.
		for (size_t k = 1; k < length; k++) {
			if (i + k >= text.size()
				|| ((unsigned char)text[i + k] & 0xc0) != 0x80) {
				length = 1;
				break;
			}
		}
		i += length;
	}
	starts.push_back(text.size());
	return starts;
}


// Puts into result the text with all but keep of its characters taken out
// as mode says; result is reused from candidate to candidate.
void
TextTruncation::_Compose(const std::string& text,
	const std::vector<size_t>& starts, uint32 mode, size_t keep,
	std::string* result)
{
	size_t count = starts.size() - 1;
	result->clear();
	switch (mode) {
		case B_TRUNCATE_END:
			result->append(text, 0, starts[keep]).append(kEllipsis);
			break;
		case B_TRUNCATE_BEGINNING:
			result->append(kEllipsis).append(text, starts[count - keep],
				std::string::npos);
			break;
		default:
		{
			size_t front = (keep + 1) / 2;
			size_t back = keep - front;
			result->append(text, 0, starts[front]).append(kEllipsis)
				.append(text, starts[count - back], std::string::npos);
			break;
		}
	}
}


std::string
TextTruncation::Truncate(const std::string& text, uint32 mode,
	float maxWidth, const WidthFunction& width)
{
	if (std::isnan(maxWidth))
		return std::string();
	const float wholeWidth = width(text);
	if (wholeWidth <= maxWidth)
		return text;
	const float ellipsisWidth = width(kEllipsis);
	if (ellipsisWidth > maxWidth)
		return std::string();

	std::vector<size_t> starts = CharacterStarts(text);
	size_t count = starts.size() - 1;
	std::string candidate;
	candidate.reserve(text.size() + strlen(kEllipsis));
	auto fits = [&](size_t keep) {
		_Compose(text, starts, mode, keep, &candidate);
		return width(candidate) <= maxWidth;
	};

	// The widest result that fits: widths grow with the characters kept.
	// Every measurement shapes the text anew, so start where the text's
	// average character width puts the answer, widen the step from there
	// until the answer is bracketed, and bisect only the bracket.
	size_t last = count > 0 ? count - 1 : 0;
	double share = (maxWidth - ellipsisWidth) / wholeWidth;
	if (!(share > 0))
		share = 0;
	size_t guess = share >= 1 ? last : std::min(last, (size_t)(count * share));
	size_t low = guess;
	size_t high = guess;
	if (fits(guess)) {
		for (size_t step = 1; low < last; step *= 2) {
			size_t next = std::min(low + step, last);
			if (!fits(next)) {
				high = next - 1;
				break;
			}
			low = high = next;
		}
	} else {
		size_t tooWide = guess;
		low = high = 0;
		for (size_t step = 1; tooWide > 0; step *= 2) {
			size_t next = tooWide > step ? tooWide - step : 0;
			if (fits(next)) {
				low = next;
				high = tooWide - 1;
				break;
			}
			tooWide = next;
		}
	}
	while (low < high) {
		size_t middle = (low + high + 1) / 2;
		if (fits(middle))
			low = middle;
		else
			high = middle - 1;
	}
	// Every count low has held was measured to fit, but 0: the bare
	// ellipsis, which fits. Kerning can make a wider count fit where a
	// narrower one did not; the one chosen fits all the same.
	_Compose(text, starts, mode, low, &candidate);
	return candidate;
}


}	// namespace BPrivate
