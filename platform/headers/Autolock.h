// BAutolock: holds a looper's or a locker's lock for the life of the object.
//
// Check IsLocked(): locking fails for a looper that has gone away.
#ifndef _AUTOLOCK_H
#define _AUTOLOCK_H

#include <Locker.h>
#include <Looper.h>

class BAutolock {
public:
	BAutolock(BLooper* looper)
		:
		fLocker(NULL),
		fLooper(looper),
		fIsLocked(looper != NULL && looper->Lock())
	{
	}

	BAutolock(BLooper& looper)
		:
		BAutolock(&looper)
	{
	}

	BAutolock(BLocker* locker)
		:
		fLocker(locker),
		fLooper(NULL),
		fIsLocked(locker != NULL && locker->Lock())
	{
	}

	BAutolock(BLocker& locker)
		:
		BAutolock(&locker)
	{
	}

	~BAutolock()
	{
		Unlock();
	}

	bool IsLocked() const
	{
		return fIsLocked;
	}

	void Unlock()
	{
		if (!fIsLocked)
			return;
		fIsLocked = false;
		if (fLooper != NULL)
			fLooper->Unlock();
		else
			fLocker->Unlock();
	}

	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

private:
	BLocker*	fLocker;
	BLooper*	fLooper;
	bool		fIsLocked;
};

#endif // _AUTOLOCK_H
