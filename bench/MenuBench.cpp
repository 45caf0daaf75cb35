// Filling a menu field of a shown window item by item, against the floor of
// the same menu filled while no window shows it (the model's work alone),
// and how the per-item cost grows with the menu.
//
// Each fill replaces every item of the menu under the window's lock, as a
// program rebuilding its menu does, and ends once the display has drawn the
// result.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <ActivityMonitor.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "BenchReport.h"
#include "Display.h"

namespace {

const bigtime_t kIdleTimeout = 60000000;
const int kFloorItems = 2000;


void
WaitUntilDrawn()
{
	BPrivate::ActivityMonitor::WaitForIdle(kIdleTimeout);
	BPrivate::Display::Default().Sync();
}


std::vector<std::string>
Labels(int count)
{
	std::vector<std::string> labels;
	for (int i = 0; i < count; i++)
		labels.push_back("Look-up " + std::to_string(i) + " of the value");
	return labels;
}


void
Fill(BMenu* menu, const std::vector<std::string>& labels)
{
	for (const std::string& label : labels)
		menu->AddItem(new BMenuItem(label.c_str(), NULL));
}


BMenuField*
NewField(BMenu* menu)
{
	return new BMenuField(BRect(10, 10, 300, 35), "entries", "Entry: ", menu);
}


BWindow*
NewShownWindow()
{
	BWindow* window = new BWindow(BRect(100, 100, 420, 200), "Menus",
		B_TITLED_WINDOW, B_NOT_ZOOMABLE);
	window->Show();
	WaitUntilDrawn();
	return window;
}


void
Quit(BWindow* window)
{
	if (window->Lock())
		window->Quit();
}


// The menu of a shown window emptied and filled again, item by item.
void
BM_FillMenu(benchmark::State& state)
{
	const std::vector<std::string> labels = Labels(state.range(0));
	BWindow* window = NewShownWindow();
	BPopUpMenu* menu = new BPopUpMenu("entries");
	window->Lock();
	window->AddChild(NewField(menu));
	window->Unlock();
	WaitUntilDrawn();
	for (auto _ : state) {
		window->Lock();
		menu->RemoveItems(0, menu->CountItems(), true);
		Fill(menu, labels);
		window->Unlock();
		WaitUntilDrawn();
	}
	state.SetItemsProcessed(state.iterations() * labels.size());
	Quit(window);
}


// The floor: the same refill of a menu that no window shows, so the model's
// own work alone.
void
BM_FillMenuFloor(benchmark::State& state)
{
	const std::vector<std::string> labels = Labels(state.range(0));
	BPopUpMenu* menu = new BPopUpMenu("entries");
	BMenuField* field = NewField(menu);
	for (auto _ : state) {
		menu->RemoveItems(0, menu->CountItems(), true);
		Fill(menu, labels);
	}
	state.SetItemsProcessed(state.iterations() * labels.size());
	delete field;
}

} // namespace

BENCHMARK(BM_FillMenu)->Unit(benchmark::kMillisecond)->UseRealTime()
	->Arg(500)->Arg(1000)->Arg(kFloorItems)->Arg(4000);
BENCHMARK(BM_FillMenuFloor)->Unit(benchmark::kMillisecond)->UseRealTime()
	->Arg(kFloorItems);

int
main(int argc, char** argv)
{
	return bench::RunBenchmarks(argc, argv, {
		{"refill a shown menu of 2,000 items vs one not shown",
			"BM_FillMenu/2000/real_time", "BM_FillMenuFloor/2000/real_time",
			4.0, ""},
	}, {
		{"refill a shown menu", "BM_FillMenu", {500, 1000, 2000, 4000}, 1.5},
	});
}
