// SemaphoreTable: the counting semaphores of the process.
//
// Each semaphore is shared state that a waiter keeps alive while it waits, so
// Delete() can wake every waiter with B_BAD_SEM_ID. The table lives as long
// as the process; every method is thread-safe.
#ifndef KERNEL_SEMAPHORE_TABLE_H
#define KERNEL_SEMAPHORE_TABLE_H

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <OS.h>

namespace BPrivate {

class SemaphoreTable {
public:
	static	SemaphoreTable&		Default();

			sem_id				Create(int32 count, const char* name);
			status_t			Delete(sem_id id);
			status_t			Acquire(sem_id id, int32 count, uint32 flags,
									bigtime_t timeout);
			status_t			Release(sem_id id, int32 count, uint32 flags);
			status_t			GetCount(sem_id id, int32* count);

private:
	struct Semaphore {
		std::string		name;
		int32			count;
		int32			waiting = 0;
		bool			deleted = false;
		std::condition_variable changed;
	};

			std::shared_ptr<Semaphore> _Find(sem_id id);

			std::mutex			fLock;
			std::map<sem_id, std::shared_ptr<Semaphore>> fSemaphores;
			sem_id				fNextId = 1;
};

} // namespace BPrivate

#endif // KERNEL_SEMAPHORE_TABLE_H
