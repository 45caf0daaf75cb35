// The cold start of tracker-addon on one file, to the action window shown
// with its buttons, against a minimal Qt 6 program that shows one window
// with one button; and the peak memory of each.
//
// tracker-addon is driven through its scripting socket: the time runs from
// the launch until `idle` answers with the window and its buttons there,
// less the one pause of 50 ms that the add-on makes after each selected
// entry by design. The floor runs from the launch until the program says
// its window was painted. Peak memory is the child's VmHWM at that moment.

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchReport.h"
#include "ScriptClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// The add-on's pause after each selected entry, which stays.
const double kScanPause = 0.050;

// The peak resident memory of a running process, in KiB; 0 when unknown.
double
PeakMemory(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	std::string line;
	while (std::getline(status, line)) {
		if (line.compare(0, 6, "VmHWM:") == 0)
			return atof(line.c_str() + 6);
	}
	return 0;
}


const std::string&
TaggedFile()
{
	static const std::string path = bench::MakeTaggedFile(0);
	return path;
}


// The number of views named name in a tree reply of the driver.
int
CountViews(const nlohmann::json& view, const std::string& name)
{
	int count = view.value("name", "") == name ? 1 : 0;
	if (view.contains("children")) {
		for (const nlohmann::json& child : view["children"])
			count += CountViews(child, name);
	}
	return count;
}


// The id of the shown window with that title once the program is idle with
// it; -1 when the program ends or nothing comes within 20 seconds. Asks
// again at once rather than after a pause (as ScriptClient::WaitForWindow
// does), so the figure is not rounded up to the next poll: `idle` itself
// blocks while the program is busy.
int
WaitForShownWindow(ScriptClient& client, const std::string& title)
{
	Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
	while (Clock::now() < deadline) {
		if (client.Idle().value("closed", false))
			return -1;
		nlohmann::json windows = client.Windows();
		if (windows.value("closed", false))
			return -1;
		for (const nlohmann::json& window : windows.value("windows",
				nlohmann::json::array())) {
			if (window.value("title", "") == title
				&& window.value("shown", false))
				return window.value("id", -1);
		}
	}
	return -1;
}


void
BM_ColdStart(benchmark::State& state)
{
	bench::WriteEntryList();
	const std::string& file = TaggedFile();
	double peak = 0;
	for (auto _ : state) {
		Clock::time_point start = Clock::now();
		std::unique_ptr<ScriptClient> client = ScriptClient::Launch(
			{TRACKER_ADDON, TANDREL_IMAGE, file});
		int window = client ? WaitForShownWindow(*client, "TandrelOptions") : -1;
		if (window < 0) {
			state.SkipWithError("the action window did not come");
			break;
		}
		nlohmann::json idle = client->Idle();
		double elapsed
			= std::chrono::duration<double>(Clock::now() - start).count();
		peak = std::max(peak, PeakMemory(client->Pid()));
		// Seven active defaults match: seven buttons.
		nlohmann::json tree = client->Tree(window);
		if (!idle.value("ok", false) || CountViews(tree["root"], "anyB") != 7) {
			state.SkipWithError("the window has not its seven buttons");
			break;
		}
		state.SetIterationTime(elapsed - kScanPause);
		client->Close(window);
		client->WaitForExit();
	}
	state.counters["peak_kib"] = peak;
}


// Starts the minimal Qt program and times it to its first paint.
void
BM_ColdStartFloor(benchmark::State& state)
{
	double peak = 0;
	for (auto _ : state) {
		int output[2];
		int input[2];
		if (pipe(output) != 0 || pipe(input) != 0) {
			state.SkipWithError("no pipe");
			break;
		}
		Clock::time_point start = Clock::now();
		pid_t pid = fork();
		if (pid == 0) {
			dup2(output[1], STDOUT_FILENO);
			dup2(input[0], STDIN_FILENO);
			close(output[0]);
			close(input[1]);
			execl(MINIMAL_QT_WINDOW, MINIMAL_QT_WINDOW, (char*)NULL);
			_exit(127);
		}
		close(output[1]);
		close(input[0]);
		char line[16] = {};
		ssize_t count = read(output[0], line, sizeof(line) - 1);
		double elapsed
			= std::chrono::duration<double>(Clock::now() - start).count();
		peak = std::max(peak, PeakMemory(pid));
		close(input[1]);
		close(output[0]);
		int status;
		waitpid(pid, &status, 0);
		if (count <= 0 || strncmp(line, "shown", 5) != 0) {
			state.SkipWithError("the minimal window was not shown");
			break;
		}
		state.SetIterationTime(elapsed);
	}
	state.counters["peak_kib"] = peak;
}

} // namespace

BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ColdStartFloor)->Unit(benchmark::kMillisecond)->UseManualTime();

int
main(int argc, char** argv)
{
	return bench::RunBenchmarks(argc, argv, {
		{"cold start to the window with its buttons vs minimal Qt",
			"BM_ColdStart/manual_time",
			"BM_ColdStartFloor/manual_time", 1.5, ""},
		{"peak memory of that start vs minimal Qt",
			"BM_ColdStart/manual_time",
			"BM_ColdStartFloor/manual_time", 1.3, "peak_kib"},
	});
}
