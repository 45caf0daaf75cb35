// BLocker: a recursive lock that knows which thread holds it.
//
// The thread that holds the lock may lock it again; it is free once every
// Lock() has had its Unlock(). Unlock() from a thread that does not hold the
// lock is ignored. Any thread may use a BLocker; it must not be destroyed
// while a thread waits for it.
#ifndef _LOCKER_H
#define _LOCKER_H

#include <condition_variable>
#include <mutex>

#include <OS.h>

class BLocker {
public:
								BLocker();
								BLocker(const char* name);
								BLocker(bool benaphoreStyle);
								BLocker(const char* name, bool benaphoreStyle);
	virtual						~BLocker();

			status_t			InitCheck() const;

			bool				Lock();
			// B_OK, B_TIMED_OUT (timeout in microseconds, 0 only tries).
			status_t			LockWithTimeout(bigtime_t timeout);
			void				Unlock();

			bool				IsLocked() const;
			thread_id			LockingThread() const;
			int32				CountLocks() const;
			const char*			Name() const;

private:
								BLocker(const BLocker&) = delete;
			BLocker&			operator=(const BLocker&) = delete;

	mutable	std::mutex			fMutex;
			std::condition_variable fReleased;
			thread_id			fOwner;
			int32				fCount;
			char				fName[B_OS_NAME_LENGTH];
};

#endif // _LOCKER_H
