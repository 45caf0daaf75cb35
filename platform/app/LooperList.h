// LooperList: every BLooper that exists, with its lock and thread.
//
// A looper is listed from its construction to the start of its destruction.
// Whoever holds only a pointer to a looper (a messenger, a thread about to
// lock it) asks the list first, so a looper that is gone is never touched:
// Post() queues a message only while the looper is listed, and a lock found
// here is shared, so it outlives the looper for a thread still waiting on it.
// The list lives as long as the process; every method is thread-safe.
#ifndef APP_LOOPER_LIST_H
#define APP_LOOPER_LIST_H

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <Locker.h>
#include <Looper.h>

namespace BPrivate {

class LooperList {
public:
	static	LooperList&			Default();

			void				Add(BLooper* looper);
			void				Remove(BLooper* looper);

			// The looper's lock, or nothing when the looper is gone.
			std::shared_ptr<BLocker> LockerOf(const BLooper* looper);
			bool				IsListed(const BLooper* looper);
			BLooper*			LooperForThread(thread_id thread);
			// The loopers that run, but for except, each with its thread.
			std::vector<std::pair<BLooper*, thread_id>> Running(
									const BLooper* except);

			// Queues a copy of message to the looper while it is listed.
			status_t			Post(BLooper* looper, const BMessage& message,
									BHandler* handler, bool preferred,
									const BMessenger* replyTo);

private:
			std::mutex			fLock;
			std::map<const BLooper*, BLooper*> fLoopers;
};

} // namespace BPrivate

#endif // APP_LOOPER_LIST_H
