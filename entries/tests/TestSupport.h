// What the entries' tests share; they are built once for each build.
#ifndef ENTRIES_TESTS_TEST_SUPPORT_H
#define ENTRIES_TESTS_TEST_SUPPORT_H

#include <stddef.h>

#include <string>

// The suite name for the build being tested, so that the two builds' tests
// have names of their own.
#if TANDREL_LEGACY
#	define BUILD_SUITE(name) Legacy##name
#else
#	define BUILD_SUITE(name) name
#endif

// The bytes of a literal, NULs included (without its terminator).
template<size_t N>
std::string
Bytes(const char (&text)[N])
{
	return std::string(text, N - 1);
}

#endif // ENTRIES_TESTS_TEST_SUPPORT_H
