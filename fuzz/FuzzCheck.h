// A check of a fuzz target: a broken one aborts, so that libFuzzer keeps
// the input that broke it as a crash.
#ifndef FUZZ_FUZZ_CHECK_H
#define FUZZ_FUZZ_CHECK_H

#include <stdlib.h>

namespace fuzzing {

inline void
Check(bool condition)
{
	if (!condition)
		abort();
}

} // namespace fuzzing

#endif // FUZZ_FUZZ_CHECK_H
