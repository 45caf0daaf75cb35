// A program that checks, from threads of its own, when its main thread
// counts as at work: from the start, again after each idle wait, and no
// longer once its application runs its loop. Exits 0 when all holds, else
// with the number of the first check that failed.
#include <Application.h>
#include <OS.h>

#include <ActivityMonitor.h>

#include <stdio.h>

#include <atomic>
#include <thread>

using BPrivate::ActivityMonitor;

namespace {

const bigtime_t kSafetyTimeout = 10000000;


// Whether another thread finds the process idle at once. Joining a
// std::thread is no idle wait: main stays as it was.
bool
IdleSeenFromAnotherThread()
{
	bool idle = true;
	std::thread([&idle] { idle = ActivityMonitor::WaitForIdle(0); }).join();
	return idle;
}


status_t
WaitForIdleThread(void*)
{
	return ActivityMonitor::WaitForIdle(kSafetyTimeout) ? B_OK : B_ERROR;
}


class StartUpApplication : public BApplication {
public:
	StartUpApplication()
		:
		BApplication("application/x-vnd.tandrel-start-up-test")
	{
	}

	void ReadyToRun() override
	{
		// Idle only once the loop runs with nothing queued.
		fWatcher = std::thread([this] {
			idleInLoop = ActivityMonitor::WaitForIdle(kSafetyTimeout);
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		});
	}

	void Join() { fWatcher.join(); }

	std::atomic<bool> idleInLoop{false};

private:
	std::thread fWatcher;
};


int
Fail(int check, const char* what)
{
	fprintf(stderr, "start-up check %d failed: %s\n", check, what);
	return check;
}

} // namespace


int
main()
{
	if (IdleSeenFromAnotherThread())
		return Fail(1, "idle before main first waited");

	thread_id waiter = spawn_thread(WaitForIdleThread, "idle waiter",
		B_NORMAL_PRIORITY, NULL);
	status_t waited = B_ERROR;
	if (resume_thread(waiter) != B_OK
		|| wait_for_thread(waiter, &waited) != B_OK || waited != B_OK)
		return Fail(2, "not idle while main waited for a thread");

	if (IdleSeenFromAnotherThread())
		return Fail(3, "idle after main's wait had ended");

	StartUpApplication application;
	if (IdleSeenFromAnotherThread())
		return Fail(4, "idle before the application ran");
	application.Run();
	application.Join();
	if (!application.idleInLoop)
		return Fail(5, "never idle while the application's loop ran");
	return 0;
}
