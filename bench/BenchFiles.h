// The files the benchmarks work on: the entry list and tagged files in the
// home folder that RunBenchmarks() made. Used by one benchmark thread.
#ifndef BENCH_FILES_H
#define BENCH_FILES_H

#include <string>
#include <vector>

#include "LinkStruct.h"

namespace bench {

// Writes the entry list file with the given entries (the eight defaults
// when none are given).
void WriteEntryList(const std::vector<LinkStruct>& entries = {});

// A string attribute as the platform stores it, with its zero byte.
bool SetStringAttribute(const std::string& path, const char* name,
	const std::string& value);

// A song file that also carries a bookmark's address and title, so every
// attribute of the eight defaults is present; index gives it a name and
// values of its own, as the files of a real selection have, but for the
// artist when the songs are of one album. Empty when it cannot be made.
std::string MakeTaggedFile(int index, bool oneAlbum = false);

} // namespace bench

#endif // BENCH_FILES_H
