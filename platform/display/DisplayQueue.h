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
 *
 * Entries are kept in one buffer that the display thread takes whole and
 * replaces with an empty one it has allocated, sized for a batch like the
 * last: the threads that push allocate nothing for the queue itself, and
 * each buffer is freed by the thread that allocated it.
 */
#ifndef _DISPLAY_QUEUE_H
#define _DISPLAY_QUEUE_H

#include "DisplayProtocol.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>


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
	// Only the display thread takes.
			std::vector<DisplayQueueEntry> TakeAll();
			void				Close();
			bool				IsClosed();

private:
			std::mutex			fLock;
			std::vector<DisplayQueueEntry> fEntries;
			bool				fClosed = false;
			size_t				fBatchSize = kFirstBatchSize;
				// the taking thread's only

	static	constexpr size_t	kFirstBatchSize = 16;
	static	constexpr size_t	kLargestReservedBatch = 64;
};


}	// namespace BPrivate


#endif	// _DISPLAY_QUEUE_H
