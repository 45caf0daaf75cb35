#include <ActivityMonitor.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include <OS.h>


namespace BPrivate {

namespace {

struct ThreadActivity {
	int64	pending = 0;
	int64	busy = 0;
	int64	idleWaits = 0;
	bool	startingUp = false;
		// the main thread, from the start of the process to EndStartUp()

	bool Unused() const
	{
		return pending == 0 && busy == 0 && idleWaits == 0 && !startingUp;
	}

	bool Working() const
	{
		return (pending > 0 || busy > 0 || startingUp) && idleWaits == 0;
	}
};


class ActivityState {
public:
	std::mutex lock;
	std::condition_variable changed;
	std::unordered_map<thread_id, ThreadActivity> threads;
	uint64 generation = 0;

	// Applies change to owner's counts, under the lock, and wakes waiters.
	template<typename Change>
	void Update(thread_id owner, Change change)
	{
		std::lock_guard<std::mutex> guard(lock);
		ThreadActivity& activity = threads[owner];
		change(activity);
		if (activity.Unused())
			threads.erase(owner);
		changed.notify_all();
	}

	bool Idle() const
	{
		for (const auto& [thread, activity] : threads) {
			if (activity.Working())
				return false;
		}
		return true;
	}
};


ActivityState&
State()
{
	static ActivityState* state = new ActivityState;
		// never destroyed: loopers may report while the process exits
	return *state;
}


void
Decrement(int64& count)
{
	if (count > 0)
		count--;
}


bool
IsMainThread()
{
	return gettid() == getpid();
}


// Marks the main thread busy when the kit is loaded, before main() runs.
// A library loaded later by another thread marks nothing.
struct StartUpMark {
	StartUpMark()
	{
		if (!IsMainThread())
			return;
		State().Update(find_thread(NULL), [](ThreadActivity& activity) {
			activity.startingUp = true;
			State().generation++;
		});
	}
} sStartUpMark;


void
EndStartUpLocked(ActivityState& state, thread_id thread)
{
	auto found = state.threads.find(thread);
	if (found == state.threads.end() || !found->second.startingUp)
		return;
	found->second.startingUp = false;
	if (found->second.Unused())
		state.threads.erase(found);
	state.changed.notify_all();
}

} // namespace


void
ActivityMonitor::WorkQueued(thread_id owner)
{
	State().Update(owner, [](ThreadActivity& activity) {
		activity.pending++;
		State().generation++;
	});
}


void
ActivityMonitor::WorkDone(thread_id owner)
{
	State().Update(owner, [](ThreadActivity& activity) {
		Decrement(activity.pending);
	});
}


void
ActivityMonitor::BeginBusy()
{
	BeginBusyOf(find_thread(NULL));
}


void
ActivityMonitor::EndBusy()
{
	EndBusyOf(find_thread(NULL));
}


void
ActivityMonitor::BeginBusyOf(thread_id thread)
{
	State().Update(thread, [](ThreadActivity& activity) {
		activity.busy++;
		State().generation++;
	});
}


void
ActivityMonitor::EndBusyOf(thread_id thread)
{
	State().Update(thread, [](ThreadActivity& activity) {
		Decrement(activity.busy);
	});
}


void
ActivityMonitor::BeginIdleWait()
{
	State().Update(find_thread(NULL), [](ThreadActivity& activity) {
		activity.idleWaits++;
	});
}


void
ActivityMonitor::EndIdleWait()
{
	State().Update(find_thread(NULL), [](ThreadActivity& activity) {
		Decrement(activity.idleWaits);
	});
}


void
ActivityMonitor::EndIdleWaitOf(thread_id thread)
{
	State().Update(thread, [](ThreadActivity& activity) {
		Decrement(activity.idleWaits);
	});
}


void
ActivityMonitor::EndStartUp()
{
	ActivityState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	EndStartUpLocked(state, find_thread(NULL));
}


uint64
ActivityMonitor::Generation()
{
	ActivityState& state = State();
	std::lock_guard<std::mutex> guard(state.lock);
	return state.generation;
}


bool
ActivityMonitor::WaitForIdle(bigtime_t timeout)
{
	thread_id self = find_thread(NULL);
	ActivityState& state = State();
	std::unique_lock<std::mutex> guard(state.lock);
	EndStartUpLocked(state, self);
	auto idle = [&] { return state.Idle(); };
	if (timeout >= B_INFINITE_TIMEOUT) {
		state.changed.wait(guard, idle);
		return true;
	}
	return state.changed.wait_for(guard,
		std::chrono::microseconds(timeout > 0 ? timeout : 0), idle);
}


} // namespace BPrivate
