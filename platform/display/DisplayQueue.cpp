#include "DisplayQueue.h"

#include <algorithm>


namespace BPrivate {


void
DisplayRequest::Complete(status_t result)
{
	std::lock_guard<std::mutex> guard(fLock);
	if (fCompleted)
		return;
	fCompleted = true;
	fResult = result;
	fDone.notify_all();
}


status_t
DisplayRequest::Wait()
{
	std::unique_lock<std::mutex> guard(fLock);
	fDone.wait(guard, [this]() { return fCompleted; });
	return fResult;
}


bool
DisplayQueue::Push(DisplayQueueEntry entry, bool* wasEmpty)
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		if (!fClosed) {
			*wasEmpty = fEntries.empty();
			fEntries.push_back(std::move(entry));
			return true;
		}
	}
	*wasEmpty = false;
	if (entry.request)
		entry.request->Complete(B_NO_INIT);
	return false;
}


std::vector<DisplayQueueEntry>
DisplayQueue::TakeAll()
{
	std::vector<DisplayQueueEntry> entries;
	entries.reserve(fBatchSize);
	{
		std::lock_guard<std::mutex> guard(fLock);
		entries.swap(fEntries);
	}
	// A buffer much larger than a usual batch would be mapped fresh from
	// the system at each take: beyond this a large batch grows its own.
	if (!entries.empty())
		fBatchSize = std::clamp(entries.size(), kFirstBatchSize,
			kLargestReservedBatch);
	return entries;
}


void
DisplayQueue::Close()
{
	std::vector<DisplayQueueEntry> left;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fClosed = true;
		left.swap(fEntries);
	}
	for (DisplayQueueEntry& entry : left) {
		if (entry.request)
			entry.request->Complete(B_NO_INIT);
	}
}


bool
DisplayQueue::IsClosed()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fClosed;
}


}	// namespace BPrivate
