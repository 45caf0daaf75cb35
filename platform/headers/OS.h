// The kernel's threads, semaphores and time.
//
// Threads are POSIX threads with ids of their own. spawn_thread() makes a
// thread that does not run until resume_thread(); wait_for_thread() joins it
// and gives its exit value (and starts it first if it is still suspended).
// find_thread(NULL) gives every thread an id, also threads that were not
// made by spawn_thread(). Priorities are accepted and kept but do not change
// how Linux schedules the thread. A running thread cannot be killed from
// outside (kill_thread() says B_NOT_ALLOWED); a suspended one, or a program
// started by load_image() (image.h), can.
//
// Semaphores are counting semaphores shared by the threads of this process.
// Every call is thread-safe; bad ids give B_BAD_THREAD_ID or B_BAD_SEM_ID.
#ifndef _OS_H
#define _OS_H

#include <SupportDefs.h>

#define B_OS_NAME_LENGTH 32
#define B_INFINITE_TIMEOUT ((bigtime_t)9223372036854775807LL)

// Flags of acquire_sem_etc() and release_sem_etc().
enum {
	B_CAN_INTERRUPT = 0x01,
	B_CHECK_PERMISSION = 0x04,
	B_KILL_CAN_INTERRUPT = 0x20,
	B_DO_NOT_RESCHEDULE = 0x02,
	B_RELEASE_ALL = 0x08,
	B_RELEASE_IF_WAITING_ONLY = 0x10,
	// The timeout is a duration from now ...
	B_TIMEOUT = 0x08,
	B_RELATIVE_TIMEOUT = 0x08,
	// ... or a point in system_time().
	B_ABSOLUTE_TIMEOUT = 0x10,
};

enum {
	B_IDLE_PRIORITY = 0,
	B_LOWEST_ACTIVE_PRIORITY = 1,
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120,
};

typedef status_t (*thread_func)(void* data);

#ifdef __cplusplus
extern "C" {
#endif

thread_id spawn_thread(thread_func function, const char* name,
	int32 priority, void* data);
status_t resume_thread(thread_id thread);
status_t wait_for_thread(thread_id thread, status_t* returnValue);
status_t kill_thread(thread_id thread);
status_t rename_thread(thread_id thread, const char* newName);
// NULL: the calling thread. A name: the first living thread of that name.
thread_id find_thread(const char* name);

// Sleeps at least the given time; a thread that snoozes still counts as
// working.
status_t snooze(bigtime_t microseconds);
// Microseconds on a monotonic clock.
bigtime_t system_time(void);

sem_id create_sem(int32 count, const char* name);
status_t delete_sem(sem_id semaphore);
status_t acquire_sem(sem_id semaphore);
status_t acquire_sem_etc(sem_id semaphore, int32 count, uint32 flags,
	bigtime_t timeout);
status_t release_sem(sem_id semaphore);
status_t release_sem_etc(sem_id semaphore, int32 count, uint32 flags);
status_t get_sem_count(sem_id semaphore, int32* threadCount);

#ifdef __cplusplus
}
#endif

#endif // _OS_H
