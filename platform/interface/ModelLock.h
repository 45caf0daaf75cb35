/*
 * ModelLock: the interface kit's model lock.
 *
 * One process-wide lock guards every view's and window's model fields and
 * the list of windows. It is held only for short stretches: while fields
 * change (and the matching display command is queued) and while a snapshot
 * copies them. It is reentrant for its holder. Rules that keep it free of
 * deadlocks: it is the innermost lock (never take a looper lock while
 * holding it), no hook of client code runs under it, and nothing under it
 * waits for the display thread (queuing a command does not wait).
 */
#ifndef _MODEL_LOCK_H
#define _MODEL_LOCK_H

#include <SupportDefs.h>


namespace BPrivate {


class ModelLock {
public:
	static	void				Lock();
	static	void				Unlock();

	// A fresh token for a window or view: never 0, never reused.
	static	int32				NewToken();
};


// Holds the model lock for its scope.
class ModelLocker {
public:
								ModelLocker() { ModelLock::Lock(); }
								~ModelLocker() { ModelLock::Unlock(); }

								ModelLocker(const ModelLocker&) = delete;
			ModelLocker&		operator=(const ModelLocker&) = delete;
};


}	// namespace BPrivate


#endif	// _MODEL_LOCK_H
