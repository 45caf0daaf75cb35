#include "BenchReport.h"

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "TestHome.h"

namespace bench {

namespace {

// One result per benchmark name: the median when the run has
// repetitions, the single run otherwise.
struct Result {
	double time = 0;		// real time per iteration, in the run's unit
	double items = 0;		// items per second, 0 when not counted
	std::map<std::string, double> counters;
	bool fromMedian = false;
};


class RatioReporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run>& runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		for (const Run& run : runs) {
			if (run.error_occurred) {
				fFailed = true;
				continue;
			}
			bool median = run.run_type == Run::RT_Aggregate
				&& run.aggregate_name == "median";
			if (run.run_type == Run::RT_Aggregate && !median)
				continue;
			Result& result = fResults[run.run_name.str()];
			if (result.fromMedian && !median)
				continue;
			result.fromMedian = median;
			result.time = run.GetAdjustedRealTime();
			result.counters.clear();
			for (const auto& [name, counter] : run.counters)
				result.counters[name] = counter.value;
			auto items = run.counters.find("items_per_second");
			result.items = items == run.counters.end() ? 0 : items->second.value;
		}
	}

	const Result* Find(const std::string& name) const
	{
		auto found = fResults.find(name);
		return found == fResults.end() ? NULL : &found->second;
	}

	// Whether a benchmark could not do its work.
	bool Failed() const { return fFailed; }

private:
	std::map<std::string, Result> fResults;
	bool fFailed = false;
};


void
PrintLine(const std::string& figure, double ratio, double goal)
{
	printf("  %-58s %8.2fx  (goal <= %.2fx) %s\n", figure.c_str(), ratio, goal,
		ratio <= goal ? "met" : "MISSED");
}


bool
PrintRatio(const RatioReporter& reporter, const Ratio& ratio)
{
	const Result* measured = reporter.Find(ratio.measured);
	const Result* floor = reporter.Find(ratio.floor);
	if (measured == NULL || floor == NULL) {
		printf("  %-58s not measured\n", ratio.figure.c_str());
		return true;
	}
	double top = measured->time;
	double bottom = floor->time;
	if (!ratio.counter.empty()) {
		auto m = measured->counters.find(ratio.counter);
		auto f = floor->counters.find(ratio.counter);
		if (m == measured->counters.end() || f == floor->counters.end()) {
			printf("  %-58s no counter %s\n", ratio.figure.c_str(),
				ratio.counter.c_str());
			return true;
		}
		top = m->second;
		bottom = f->second;
	}
	if (bottom <= 0) {
		printf("  %-58s floor is zero\n", ratio.figure.c_str());
		return true;
	}
	PrintLine(ratio.figure, top / bottom, ratio.goal);
	return top / bottom <= ratio.goal;
}


// The per-item cost at every size against that at the size before it:
// linear growth keeps it near 1 at every step.
bool
PrintGrowth(const RatioReporter& reporter, const Growth& growth)
{
	bool met = true;
	const Result* previous = NULL;
	int previousSize = 0;
	for (int size : growth.sizes) {
		std::string name = growth.family + "/" + std::to_string(size);
		const Result* result = reporter.Find(name + "/real_time");
		if (result == NULL)
			result = reporter.Find(name);
		if (result == NULL || result->items <= 0) {
			printf("  %-58s not measured\n", (growth.figure + ", "
				+ std::to_string(size)).c_str());
			previous = NULL;
			continue;
		}
		if (previous != NULL) {
			std::string figure = growth.figure + ", per item, "
				+ std::to_string(size) + " vs " + std::to_string(previousSize);
			// Items per second fall as the cost per item grows.
			double ratio = previous->items / result->items;
			PrintLine(figure, ratio, growth.goal);
			met = met && ratio <= growth.goal;
		}
		previous = result;
		previousSize = size;
	}
	return met;
}

} // namespace


int
RunBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios,
	const std::vector<Growth>& growths)
{
	testing_support::TestHome home;
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 2;

	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();

	printf("\nRatios against the floors of this run:\n");
	for (const Ratio& ratio : ratios)
		PrintRatio(reporter, ratio);
	for (const Growth& growth : growths)
		PrintGrowth(reporter, growth);
	fflush(stdout);
	// A missed goal is a finding to report, not a failure of the run; a
	// benchmark that could not do its work is.
	return reporter.Failed() ? 1 : 0;
}

} // namespace bench
