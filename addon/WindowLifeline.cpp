#include "WindowLifeline.h"

#include <Looper.h>


// A window that quits in its own thread is destroyed with its looper lock
// held; a waiting Locker gives up its attempt this often to see whether
// that is what keeps it waiting.
static const bigtime_t kLockAttempt = 20000;


WindowLifeline::Locker::Locker(WindowLifeline& lifeline)
	:
	fLifeline(lifeline),
	fLocked(lifeline._Lock())
{
}


WindowLifeline::Locker::~Locker()
{
	if (fLocked)
		fLifeline._Unlock();
}


WindowLifeline::WindowLifeline(BLooper* window)
	:
	fGoing(false),
	fWindow(window)
{
}


void
WindowLifeline::WindowGone()
{
	// Said before waiting, so that a Locker stops trying at once.
	fGoing = true;
	std::lock_guard<std::mutex> guard(fLock);
	fWindow = NULL;
}


// On success both the window and fLock stay locked until _Unlock(): holding
// fLock keeps WindowGone(), and so the window's destruction, waiting.
bool
WindowLifeline::_Lock()
{
	for (;;) {
		std::unique_lock<std::mutex> guard(fLock);
		if (fWindow == NULL || fGoing)
			return false;
		if (fWindow->LockWithTimeout(kLockAttempt) == B_OK) {
			guard.release();
			return true;
		}
	}
}


void
WindowLifeline::_Unlock()
{
	fWindow->Unlock();
	fLock.unlock();
}
