// Runs a benchmark program and prints its figures as ratios.
//
// Every cost is measured beside its floor (the same work done the plainest
// way) in the same run, and only their ratio is reported: absolute times on a
// shared machine mean little. A Ratio names the two benchmarks by their full
// names (as Google Benchmark prints them); with repetitions the medians are
// compared. A Growth names a family of benchmarks over growing sizes whose
// per-item cost should stay flat: each size is reported against the one
// before it.
//
// RunBenchmarks() gives each program a home folder of its own (see
// TestHome.h) before any benchmark runs, so nothing of the user's own
// settings is read or written. Used from main() only.
#ifndef BENCH_REPORT_H
#define BENCH_REPORT_H

#include <string>
#include <vector>

namespace bench {

struct Ratio {
	std::string figure;		// what is compared, as the table shows it
	std::string measured;	// the benchmark of the system's own code
	std::string floor;		// the benchmark of the plainest way
	double goal;			// the largest ratio that meets the goal
	std::string counter;	// a counter to compare instead of the time
};

struct Growth {
	std::string figure;
	std::string family;		// benchmark name before "/<size>"
	std::vector<int> sizes;	// in growing order
	double goal;			// largest per-item cost against the size before
};

int RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios,
	const std::vector<Growth>& growths = {});

} // namespace bench

#endif // BENCH_REPORT_H
