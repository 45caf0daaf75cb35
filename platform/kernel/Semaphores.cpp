// The kernel's counting semaphores.
#include <OS.h>

#include "SemaphoreTable.h"

using BPrivate::SemaphoreTable;


sem_id
create_sem(int32 count, const char* name)
{
	return SemaphoreTable::Default().Create(count, name);
}


status_t
delete_sem(sem_id semaphore)
{
	return SemaphoreTable::Default().Delete(semaphore);
}


status_t
acquire_sem(sem_id semaphore)
{
	return SemaphoreTable::Default().Acquire(semaphore, 1, 0,
		B_INFINITE_TIMEOUT);
}


status_t
acquire_sem_etc(sem_id semaphore, int32 count, uint32 flags,
	bigtime_t timeout)
{
	return SemaphoreTable::Default().Acquire(semaphore, count, flags, timeout);
}


status_t
release_sem(sem_id semaphore)
{
	return SemaphoreTable::Default().Release(semaphore, 1, 0);
}


status_t
release_sem_etc(sem_id semaphore, int32 count, uint32 flags)
{
	return SemaphoreTable::Default().Release(semaphore, count, flags);
}


status_t
get_sem_count(sem_id semaphore, int32* threadCount)
{
	return SemaphoreTable::Default().GetCount(semaphore, threadCount);
}
