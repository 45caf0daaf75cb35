/*
 * DisplayQueue: the ordered queue between the kits' threads and the display
 * thread.
 *
 * Any thread pushes; only the display thread takes. Besides commands it
 * carries requests a caller waits for (a sync point, a window image), which
 * the display completes once everything queued before them is applied.
 * Once closed it refuses pushes and completes pending requests as failed,
 * so no caller waits for a display that is gone. The lock is private and
 * held only while the queue is changed or swapped.
 */
#ifndef _DISPLAY_QUEUE_H
#define _DISPLAY_QUEUE_H

#include "DisplayProtocol.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>


namespace BPrivate {


// Something a thread waits on until the display thread completes it.
class DisplayRequest {
public:
			void				Complete(status_t result);
			status_t			Wait();

private:
			std::mutex			fLock;
			std::condition_variable fDone;
			bool				fCompleted = false;
			status_t			fResult = B_OK;
};


// A command, or a call to run on the display thread in its turn whose
// result completes the request a caller waits on.
struct DisplayQueueEntry {
	std::optional<DisplayCommand> command;
	std::function<status_t()> call;
	std::shared_ptr<DisplayRequest> request;
};


class DisplayQueue {
public:
	// False when the queue is closed (the entry is dropped; its request,
	// if any, is completed with B_NO_INIT). Sets *wasEmpty when the
	// consumer needs waking.
			bool				Push(DisplayQueueEntry entry, bool* wasEmpty);
			std::deque<DisplayQueueEntry> TakeAll();
			void				Close();
			bool				IsClosed();

private:
			std::mutex			fLock;
			std::deque<DisplayQueueEntry> fEntries;
			bool				fClosed = false;
};


}	// namespace BPrivate


#endif	// _DISPLAY_QUEUE_H
