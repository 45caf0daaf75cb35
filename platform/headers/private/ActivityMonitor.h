// ActivityMonitor: knows whether the process still has work to do.
//
// Loopers report every message queued to them and every dispatch that has
// returned; threads that run work outside a looper mark themselves busy.
// A thread that blocks in a wait that only the user or another thread can end
// (an alert waiting for its button, a thread waiting for another thread, a
// looper lock waited for) marks that wait, and counts as idle while in it
// even with work pending. WaitForIdle() returns once every thread with work
// is in such a wait, so a test or a script can wait on a real condition
// instead of sleeping. All of it is static and thread-safe; the counts live
// as long as the process.
//
// The process's main thread counts as busy from the start (a program works
// before it first waits) until it runs its looper loop (BApplication::Run()
// calls EndStartUp()) or waits for idle itself; like any busy thread, it is
// idle while in an idle wait (an alert shown from main, wait_for_thread()).
#ifndef _ACTIVITY_MONITOR_H
#define _ACTIVITY_MONITOR_H

#include <SupportDefs.h>

namespace BPrivate {

class ActivityMonitor {
public:
	// A message was queued to the looper whose thread is owner / one of them
	// has been dispatched.
	static	void				WorkQueued(thread_id owner);
	static	void				WorkDone(thread_id owner);

	// The calling thread works outside any looper.
	static	void				BeginBusy();
	static	void				EndBusy();
	// The same for another thread: a thread about to be started is marked
	// busy by its starter, so that the process is never seen idle before
	// the new thread has run; that thread (or its starter, when the start
	// fails) ends the mark with EndBusy() / EndBusyOf().
	static	void				BeginBusyOf(thread_id thread);
	static	void				EndBusyOf(thread_id thread);

	// The calling thread waits in a wait that counts as idle.
	static	void				BeginIdleWait();
	static	void				EndIdleWait();
	// Ends one idle wait of another thread: whoever wakes a waiter calls it
	// before the wake-up, so that the process is never seen idle between
	// the wake-up and the waiter running again. The waiter then does not
	// end that wait itself.
	static	void				EndIdleWaitOf(thread_id thread);

	// The calling thread's start-up work is over: from now on only its own
	// marks count. Does nothing for any thread but the main thread.
	static	void				EndStartUp();

	// Grows with every WorkQueued() and BeginBusy().
	static	uint64				Generation();

	// True once every thread with pending work, or busy, is in an idle wait;
	// false when timeout (microseconds; B_INFINITE_TIMEOUT: none) passes.
	// The calling thread's start-up ends: it waits, so it cannot be at work.
	static	bool				WaitForIdle(bigtime_t timeout);
};

// Marks the calling thread's idle wait for the life of the object.
class IdleWaitScope {
public:
								IdleWaitScope()
									{ ActivityMonitor::BeginIdleWait(); }
								~IdleWaitScope()
									{ ActivityMonitor::EndIdleWait(); }

								IdleWaitScope(const IdleWaitScope&) = delete;
			IdleWaitScope&		operator=(const IdleWaitScope&) = delete;
};

// Marks the calling thread busy for the life of the object.
class BusyScope {
public:
								BusyScope()
									{ ActivityMonitor::BeginBusy(); }
								~BusyScope()
									{ ActivityMonitor::EndBusy(); }

								BusyScope(const BusyScope&) = delete;
			BusyScope&			operator=(const BusyScope&) = delete;
};

} // namespace BPrivate

#endif // _ACTIVITY_MONITOR_H
