#include <Locker.h>

#include <stdio.h>

#include <chrono>


BLocker::BLocker()
	:
	BLocker("some BLocker", true)
{
}


BLocker::BLocker(const char* name)
	:
	BLocker(name, true)
{
}


BLocker::BLocker(bool benaphoreStyle)
	:
	BLocker("some BLocker", benaphoreStyle)
{
}


BLocker::BLocker(const char* name, bool)
	:
	fOwner(-1),
	fCount(0)
{
	snprintf(fName, sizeof(fName), "%s", name != NULL ? name : "");
}


BLocker::~BLocker()
{
}


status_t
BLocker::InitCheck() const
{
	return B_OK;
}


bool
BLocker::Lock()
{
	return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}


status_t
BLocker::LockWithTimeout(bigtime_t timeout)
{
	thread_id self = find_thread(NULL);
	std::unique_lock<std::mutex> guard(fMutex);
	if (fOwner == self) {
		fCount++;
		return B_OK;
	}
	auto free = [this] { return fOwner < 0; };
	if (timeout >= B_INFINITE_TIMEOUT)
		fReleased.wait(guard, free);
	else if (!fReleased.wait_for(guard,
			std::chrono::microseconds(timeout > 0 ? timeout : 0), free))
		return B_TIMED_OUT;
	fOwner = self;
	fCount = 1;
	return B_OK;
}


void
BLocker::Unlock()
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fOwner != find_thread(NULL))
		return;
	if (--fCount == 0) {
		fOwner = -1;
		fReleased.notify_one();
	}
}


bool
BLocker::IsLocked() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner == find_thread(NULL);
}


thread_id
BLocker::LockingThread() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fOwner;
}


int32
BLocker::CountLocks() const
{
	std::lock_guard<std::mutex> guard(fMutex);
	return fCount;
}


const char*
BLocker::Name() const
{
	return fName;
}
