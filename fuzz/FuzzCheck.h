// The checks of the fuzz targets: a broken one aborts, so that libFuzzer
// keeps the input that broke it as a crash.
#ifndef FUZZ_FUZZ_CHECK_H
#define FUZZ_FUZZ_CHECK_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace fuzzing {

inline void
Check(bool condition)
{
	if (!condition)
		abort();
}

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), told without the kits' own check.
inline bool
IsUtf8(const unsigned char* bytes, size_t length)
{
	size_t i = 0;
	while (i < length) {
		unsigned char lead = bytes[i];
		size_t extra = lead < 0x80 ? 0 : (lead & 0xe0) == 0xc0 ? 1
			: (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : 4;
		if (extra == 4 || length - i <= extra)
			return false;
		uint32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
		for (size_t k = 1; k <= extra; k++) {
			if ((bytes[i + k] & 0xc0) != 0x80)
				return false;
			code = code << 6 | (bytes[i + k] & 0x3f);
		}
		static const uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
		if (code < kMinimum[extra] || code > 0x10ffff
			|| (code >= 0xd800 && code <= 0xdfff))
			return false;
		i += extra + 1;
	}
	return true;
}

} // namespace fuzzing

#endif // FUZZ_FUZZ_CHECK_H
