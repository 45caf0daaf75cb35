// Loading and saving an entry list of 10,000 entries, against reading and
// writing the same bytes with a bare loop.
//
// The list is saved once to make the file; each load reads it into a fresh
// list, each save replaces it. The floors do the same file work the plainest
// way: a getline loop over the same file (alone, and copying each line into a
// record allocated as the loader allocates its entries), and an fprintf loop
// writing the same lines. The save replaces the file atomically (a temporary file,
// flushed to the disk, renamed over the old one); the second write floor
// does that too, so the figures show what the safe replace costs apart from
// the work of the entry list itself.

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include <List.h>

#include "BenchReport.h"
#include "LinkStruct.h"
#include "SettingsFile.h"
#include "StructListFile.h"

namespace {

const int kEntries = 10000;

int32
NoAlert(const char*)
{
	return 0;
}


void
FreeEntries(BList* list)
{
	for (int32 i = 0; i < list->CountItems(); i++)
		delete static_cast<LinkStruct*>(list->ItemAt(i));
	list->MakeEmpty();
}


// Entries of realistic length: a label, an attribute name, an address.
void
MakeEntries(BList* list)
{
	for (int i = 0; i < kEntries; i++) {
		LinkStruct* entry = new LinkStruct();
		entry->inactive = i % 7 == 0 ? 1 : 0;
		entry->emode = 1;
		entry->replMode = i % 3;
		snprintf(entry->attName, sizeof(entry->attName), "Test:attribute%d", i);
		snprintf(entry->labelStr, sizeof(entry->labelStr),
			"Look-up %d of the value: $DATA$", i);
		snprintf(entry->funkStr, sizeof(entry->funkStr),
			"http://search.example.org/find?entry=%d&q=$DATA$&lang=en", i);
		list->AddItem(entry);
	}
}


std::string
ConfigPath()
{
	std::string path;
	if (FindSettingsFile(Configfile, true, &path) != B_OK)
		return std::string();
	return path;
}


// The list and its file, made once for every benchmark of this program.
class EntryListFixture {
public:
	EntryListFixture()
	{
		MakeEntries(&fEntries);
		fPath = ConfigPath();
		SaveStructListFile(&fEntries, NoAlert);
	}

	~EntryListFixture() { FreeEntries(&fEntries); }

	const BList& Entries() const { return fEntries; }
	const std::string& Path() const { return fPath; }

	static EntryListFixture& Get()
	{
		static EntryListFixture fixture;
		return fixture;
	}

private:
	BList fEntries;
	std::string fPath;
};


void
BM_EntryListLoad(benchmark::State& state)
{
	EntryListFixture& fixture = EntryListFixture::Get();
	for (auto _ : state) {
		BList list(kEntries);
		int32 result = LoadStructListFile(&list, NoAlert);
		if (result != kSettingsRead || list.CountItems() != kEntries) {
			state.SkipWithError("the entry list did not load");
			FreeEntries(&list);
			break;
		}
		state.PauseTiming();
		FreeEntries(&list);
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * kEntries);
	benchmark::DoNotOptimize(fixture);
}


// A getline loop over the same file; with records, each line is also copied
// into a record of its own, allocated as the loader allocates its entries.
void
ReadLines(benchmark::State& state, bool records)
{
	EntryListFixture& fixture = EntryListFixture::Get();
	for (auto _ : state) {
		BList list(kEntries);
		FILE* file = fopen(fixture.Path().c_str(), "r");
		if (file == NULL) {
			state.SkipWithError("no entry list file");
			break;
		}
		char* line = NULL;
		size_t capacity = 0;
		size_t bytes = 0;
		ssize_t length;
		while ((length = getline(&line, &capacity, file)) >= 0) {
			bytes += length;
			if (records && line[0] != ';') {
				LinkStruct* entry = new LinkStruct();
				memcpy(entry->labelStr, line,
					std::min<size_t>(length, sizeof(entry->labelStr)));
				list.AddItem(entry);
			}
		}
		free(line);
		fclose(file);
		benchmark::DoNotOptimize(bytes);
		state.PauseTiming();
		FreeEntries(&list);
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * kEntries);
}


void
BM_EntryListLoadFloor(benchmark::State& state)
{
	ReadLines(state, false);
}


void
BM_EntryListLoadRecordsFloor(benchmark::State& state)
{
	ReadLines(state, true);
}


void
BM_EntryListSave(benchmark::State& state)
{
	EntryListFixture& fixture = EntryListFixture::Get();
	for (auto _ : state)
		SaveStructListFile(&fixture.Entries(), NoAlert);
	state.SetItemsProcessed(state.iterations() * kEntries);
}


// The same lines written with fprintf; with durable, into a temporary file
// that is flushed to the disk and renamed over the old one.
void
WriteLines(benchmark::State& state, bool durable)
{
	EntryListFixture& fixture = EntryListFixture::Get();
	const std::string& path = fixture.Path();
	const std::string temporary = path + ".floor";
	const BList& entries = fixture.Entries();
	for (auto _ : state) {
		FILE* file = fopen(durable ? temporary.c_str() : path.c_str(), "w");
		if (file == NULL) {
			state.SkipWithError("cannot write the entry list file");
			break;
		}
		fputs("; --  \n; --  \n", file);
		for (int32 i = 0; i < entries.CountItems(); i++) {
			const LinkStruct* entry
				= static_cast<const LinkStruct*>(entries.ItemAt(i));
			fprintf(file, "[%d],[%d],[%s],[%s],[%d],[%s] \n", entry->inactive,
				entry->emode, entry->labelStr, entry->attName, entry->replMode,
				entry->funkStr);
		}
		fputs("; --", file);
		if (durable) {
			fflush(file);
			fsync(fileno(file));
		}
		fclose(file);
		if (durable)
			rename(temporary.c_str(), path.c_str());
	}
	state.SetItemsProcessed(state.iterations() * kEntries);
}


void
BM_EntryListSaveFloor(benchmark::State& state)
{
	WriteLines(state, false);
}


void
BM_EntryListSaveDurableFloor(benchmark::State& state)
{
	WriteLines(state, true);
}

} // namespace

BENCHMARK(BM_EntryListLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EntryListLoadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EntryListLoadRecordsFloor)->Unit(benchmark::kMillisecond)
	->UseRealTime();
BENCHMARK(BM_EntryListSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EntryListSaveFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EntryListSaveDurableFloor)->Unit(benchmark::kMillisecond)
	->UseRealTime();

int
main(int argc, char** argv)
{
	return bench::RunBenchmarks(argc, argv, {
		{"load 10,000 entries vs a getline loop",
			"BM_EntryListLoad/real_time", "BM_EntryListLoadFloor/real_time", 2.0, ""},
		{"load 10,000 entries vs getline + one record per line",
			"BM_EntryListLoad/real_time", "BM_EntryListLoadRecordsFloor/real_time",
			2.0, ""},
		{"save 10,000 entries vs an fprintf loop",
			"BM_EntryListSave/real_time", "BM_EntryListSaveFloor/real_time", 2.0, ""},
		{"save 10,000 entries vs fprintf + fsync + rename",
			"BM_EntryListSave/real_time", "BM_EntryListSaveDurableFloor/real_time",
			2.0, ""},
	});
}
