// The lifeline through which the add-on's thread locks a window that may
// delete itself at any moment.

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include <AppDefs.h>
#include <Looper.h>
#include <OS.h>
#include <private/ActivityMonitor.h>

#include "WindowLifeline.h"

namespace {

const bigtime_t kIdleTimeout = 20000000;

// A looper that tells its lifeline when it goes, as the action window does.
class MortalLooper : public BLooper {
public:
	MortalLooper(std::atomic<bool>& gone)
		:
		fLifeline(std::make_shared<WindowLifeline>(this)),
		fGone(gone)
	{
	}

	~MortalLooper() override
	{
		fLifeline->WindowGone();
		fGone = true;
	}

	std::shared_ptr<WindowLifeline> Lifeline() { return fLifeline; }

private:
	std::shared_ptr<WindowLifeline> fLifeline;
	std::atomic<bool>& fGone;
};


TEST(WindowLifelineTest, LocksOnlyWhileTheLooperLives)
{
	std::atomic<bool> gone(false);
	MortalLooper* looper = new MortalLooper(gone);
	const thread_id thread = looper->Run();
	std::shared_ptr<WindowLifeline> lifeline = looper->Lifeline();
	{
		WindowLifeline::Locker locker(*lifeline);
		ASSERT_TRUE(locker.IsLocked());
		EXPECT_TRUE(looper->IsLocked());

		// The quit waits for the lock, so the looper outlives the locker.
		ASSERT_EQ(B_OK, looper->PostMessage(B_QUIT_REQUESTED));
		ASSERT_TRUE(BPrivate::ActivityMonitor::WaitForIdle(kIdleTimeout));
		EXPECT_FALSE(gone);
	}
	status_t exitValue;
	wait_for_thread(thread, &exitValue);
	EXPECT_TRUE(gone);
}


TEST(WindowLifelineTest, GoneLooperIsNeverLocked)
{
	std::atomic<bool> gone(false);
	MortalLooper* looper = new MortalLooper(gone);
	std::shared_ptr<WindowLifeline> lifeline = looper->Lifeline();
	const thread_id thread = looper->Run();
	ASSERT_EQ(B_OK, looper->PostMessage(B_QUIT_REQUESTED));
	status_t exitValue;
	wait_for_thread(thread, &exitValue);
	ASSERT_TRUE(gone);

	WindowLifeline::Locker locker(*lifeline);
	EXPECT_FALSE(locker.IsLocked());
}

} // namespace
