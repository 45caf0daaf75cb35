#include "SemaphoreTable.h"

#include <chrono>


namespace BPrivate {


SemaphoreTable&
SemaphoreTable::Default()
{
	static SemaphoreTable* table = new SemaphoreTable;
		// never destroyed: threads may still wait while the process exits
	return *table;
}


sem_id
SemaphoreTable::Create(int32 count, const char* name)
{
	if (count < 0)
		return B_BAD_VALUE;
	auto semaphore = std::make_shared<Semaphore>();
	semaphore->name = name != NULL ? name : "";
	semaphore->count = count;
	std::lock_guard<std::mutex> guard(fLock);
	sem_id id = fNextId++;
	fSemaphores[id] = semaphore;
	return id;
}


status_t
SemaphoreTable::Delete(sem_id id)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fSemaphores.find(id);
	if (found == fSemaphores.end())
		return B_BAD_SEM_ID;
	found->second->deleted = true;
	found->second->changed.notify_all();
	fSemaphores.erase(found);
	return B_OK;
}


status_t
SemaphoreTable::Acquire(sem_id id, int32 count, uint32 flags,
	bigtime_t timeout)
{
	if (count < 1)
		return B_BAD_VALUE;
	std::shared_ptr<Semaphore> semaphore = _Find(id);
	if (!semaphore)
		return B_BAD_SEM_ID;

	bigtime_t deadline = B_INFINITE_TIMEOUT;
	if ((flags & B_ABSOLUTE_TIMEOUT) != 0)
		deadline = timeout;
	else if ((flags & B_RELATIVE_TIMEOUT) != 0 && timeout < B_INFINITE_TIMEOUT)
		deadline = system_time() + (timeout > 0 ? timeout : 0);

	std::unique_lock<std::mutex> guard(fLock);
	auto ready = [&] { return semaphore->deleted || semaphore->count >= count; };
	semaphore->waiting++;
	while (!ready()) {
		if (deadline == B_INFINITE_TIMEOUT) {
			semaphore->changed.wait(guard);
			continue;
		}
		bigtime_t left = deadline - system_time();
		if (left <= 0)
			break;
		semaphore->changed.wait_for(guard, std::chrono::microseconds(left));
	}
	semaphore->waiting--;
	if (semaphore->deleted)
		return B_BAD_SEM_ID;
	if (semaphore->count < count) {
		bool polled = (flags & B_RELATIVE_TIMEOUT) != 0 && timeout <= 0;
		return polled ? B_WOULD_BLOCK : B_TIMED_OUT;
	}
	semaphore->count -= count;
	return B_OK;
}


status_t
SemaphoreTable::Release(sem_id id, int32 count, uint32 flags)
{
	if (count < 1 && (flags & B_RELEASE_ALL) == 0)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fSemaphores.find(id);
	if (found == fSemaphores.end())
		return B_BAD_SEM_ID;
	Semaphore& semaphore = *found->second;
	if ((flags & B_RELEASE_IF_WAITING_ONLY) != 0 && semaphore.waiting == 0)
		return B_OK;
	if ((flags & B_RELEASE_ALL) != 0)
		count = semaphore.waiting;
	semaphore.count += count;
	semaphore.changed.notify_all();
	return B_OK;
}


status_t
SemaphoreTable::GetCount(sem_id id, int32* count)
{
	if (count == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fSemaphores.find(id);
	if (found == fSemaphores.end())
		return B_BAD_SEM_ID;
	// As on the platform: a negative count tells how many threads wait.
	const Semaphore& semaphore = *found->second;
	*count = semaphore.waiting > 0 ? -semaphore.waiting : semaphore.count;
	return B_OK;
}


std::shared_ptr<SemaphoreTable::Semaphore>
SemaphoreTable::_Find(sem_id id)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fSemaphores.find(id);
	return found != fSemaphores.end() ? found->second : nullptr;
}


} // namespace BPrivate
