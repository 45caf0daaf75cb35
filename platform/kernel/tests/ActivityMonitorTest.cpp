#include <ActivityMonitor.h>

#include <OS.h>

#include <gtest/gtest.h>

using BPrivate::ActivityMonitor;

namespace {

// Generous: only a safety net for conditions that must come true.
const bigtime_t kSafetyTimeout = 10000000;

struct Gate {
	sem_id started = create_sem(0, "started");
	sem_id proceed = create_sem(0, "proceed");
	~Gate()
	{
		delete_sem(started);
		delete_sem(proceed);
	}
};


status_t
BusyUntilReleased(void* data)
{
	Gate* gate = static_cast<Gate*>(data);
	BPrivate::BusyScope busy;
	release_sem(gate->started);
	return acquire_sem(gate->proceed);
}


status_t
BlockOnGate(void* data)
{
	return acquire_sem(static_cast<Gate*>(data)->proceed);
}


status_t
BusyThenWaitForOtherThread(void* data)
{
	BPrivate::BusyScope busy;
	thread_id other = spawn_thread(BlockOnGate, "blocked", B_NORMAL_PRIORITY,
		data);
	resume_thread(other);
	release_sem(static_cast<Gate*>(data)->started);
	status_t result;
	return wait_for_thread(other, &result);
}

} // namespace


TEST(ActivityMonitorTest, PendingWorkIsBusyUntilDone)
{
	thread_id owner = 4242;
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));
	uint64 generation = ActivityMonitor::Generation();
	ActivityMonitor::WorkQueued(owner);
	ActivityMonitor::WorkQueued(owner);
	EXPECT_GT(ActivityMonitor::Generation(), generation);
	EXPECT_FALSE(ActivityMonitor::WaitForIdle(0));
	ActivityMonitor::WorkDone(owner);
	EXPECT_FALSE(ActivityMonitor::WaitForIdle(0));
	ActivityMonitor::WorkDone(owner);
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));
	// More WorkDone than WorkQueued must not make later work look done.
	ActivityMonitor::WorkDone(owner);
	ActivityMonitor::WorkQueued(owner);
	EXPECT_FALSE(ActivityMonitor::WaitForIdle(0));
	ActivityMonitor::WorkDone(owner);
}


TEST(ActivityMonitorTest, WaitForIdleReturnsOnceABusyThreadEnds)
{
	Gate gate;
	thread_id thread = spawn_thread(BusyUntilReleased, "busy",
		B_NORMAL_PRIORITY, &gate);
	resume_thread(thread);
	acquire_sem(gate.started);
	EXPECT_FALSE(ActivityMonitor::WaitForIdle(0));

	release_sem(gate.proceed);
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(kSafetyTimeout));
	status_t result;
	wait_for_thread(thread, &result);
}


TEST(ActivityMonitorTest, AnIdleWaitMakesABusyThreadCountAsIdle)
{
	thread_id owner = find_thread(NULL);
	ActivityMonitor::WorkQueued(owner);
	ActivityMonitor::BeginIdleWait();
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));
	ActivityMonitor::EndIdleWait();
	EXPECT_FALSE(ActivityMonitor::WaitForIdle(0));
	ActivityMonitor::WorkDone(owner);

	// wait_for_thread() is such a wait; snooze() is not.
	Gate gate;
	thread_id thread = spawn_thread(BusyThenWaitForOtherThread, "waiting",
		B_NORMAL_PRIORITY, &gate);
	resume_thread(thread);
	acquire_sem(gate.started);
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(kSafetyTimeout));
	release_sem(gate.proceed);
	status_t result;
	wait_for_thread(thread, &result);

	BPrivate::BusyScope busy;
	snooze(100);
	EXPECT_FALSE(ActivityMonitor::WaitForIdle(0));
}
