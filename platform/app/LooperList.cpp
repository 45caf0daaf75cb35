#include "LooperList.h"


namespace BPrivate {


LooperList&
LooperList::Default()
{
	static LooperList* list = new LooperList;
		// never destroyed: loopers may still go away while the process exits
	return *list;
}


void
LooperList::Add(BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fLock);
	fLoopers[looper] = looper;
}


void
LooperList::Remove(BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fLock);
	fLoopers.erase(looper);
}


std::shared_ptr<BLocker>
LooperList::LockerOf(const BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fLoopers.find(looper);
	return found != fLoopers.end() ? found->second->fLocker : nullptr;
}


bool
LooperList::IsListed(const BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fLock);
	return fLoopers.count(looper) != 0;
}


BLooper*
LooperList::LooperForThread(thread_id thread)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (const auto& [key, looper] : fLoopers) {
		if (looper->fRunCalled && looper->fThread == thread)
			return looper;
	}
	return NULL;
}


std::vector<std::pair<BLooper*, thread_id>>
LooperList::Running(const BLooper* except)
{
	std::vector<std::pair<BLooper*, thread_id>> running;
	std::lock_guard<std::mutex> guard(fLock);
	for (const auto& [key, looper] : fLoopers) {
		if (looper != except && looper->fRunCalled)
			running.emplace_back(looper, looper->fThread);
	}
	return running;
}


status_t
LooperList::Post(BLooper* looper, const BMessage& message, BHandler* handler,
	bool preferred, const BMessenger* replyTo)
{
	// Held while queueing, so that the looper cannot go away meanwhile.
	std::lock_guard<std::mutex> guard(fLock);
	if (fLoopers.count(looper) == 0)
		return B_BAD_PORT_ID;
	return looper->_Post(message, handler, preferred, replyTo);
}


} // namespace BPrivate
