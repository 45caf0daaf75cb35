#include "DisplayQueue.h"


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


std::deque<DisplayQueueEntry>
DisplayQueue::TakeAll()
{
	std::deque<DisplayQueueEntry> entries;
	std::lock_guard<std::mutex> guard(fLock);
	entries.swap(fEntries);
	return entries;
}


void
DisplayQueue::Close()
{
	std::deque<DisplayQueueEntry> left;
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
