// A looper's thread counts as busy from Run() until its start-up is over,
// so that a thread waiting for the looper's lock meanwhile never makes the
// process look idle.
#include <Looper.h>

#include <future>
#include <thread>

#include <gtest/gtest.h>

#include <ActivityMonitor.h>

using BPrivate::ActivityMonitor;

namespace {

const bigtime_t kSafetyTimeout = 10000000;

class SlowStartLooper : public BLooper {
public:
	SlowStartLooper(std::shared_future<void> release)
		:
		BLooper("slow start"),
		fRelease(release)
	{
	}

	std::future<void> Entered() { return fEntered.get_future(); }

	void ThreadStarted() override
	{
		fEntered.set_value();
		fRelease.wait();
	}

private:
	std::promise<void> fEntered;
	std::shared_future<void> fRelease;
};

} // namespace


TEST(LooperStartTest, StartUpHoldingTheLockIsNotIdleForAWaiter)
{
	std::promise<void> release;
	SlowStartLooper* looper = new SlowStartLooper(release.get_future().share());
	std::future<void> entered = looper->Entered();
	looper->Run();
	entered.wait();

	// The looper's thread holds its lock in ThreadStarted(); a busy thread
	// waits for that lock, which counts as an idle wait.
	std::thread waiter([looper] {
		BPrivate::BusyScope busy;
		if (looper->Lock())
			looper->Unlock();
	});
	// The waiter's wait and the test's own wait for idle both count as idle:
	// only the starting looper may keep the process busy.
	EXPECT_FALSE(ActivityMonitor::WaitForIdle(200000));

	release.set_value();
	waiter.join();
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(kSafetyTimeout));
	looper->Lock();
	looper->Quit();
}
