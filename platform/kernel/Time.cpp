// The kernel's clock and sleeping.
#include <OS.h>

#include <errno.h>
#include <time.h>


bigtime_t
system_time(void)
{
	struct timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}


status_t
snooze(bigtime_t microseconds)
{
	if (microseconds <= 0)
		return B_OK;
	// An absolute deadline, so that signals interrupting the sleep do not
	// make it longer or shorter.
	struct timespec deadline;
	clock_gettime(CLOCK_MONOTONIC, &deadline);
	bigtime_t nanoseconds = deadline.tv_nsec + (microseconds % 1000000) * 1000;
	deadline.tv_sec += microseconds / 1000000 + nanoseconds / 1000000000;
	deadline.tv_nsec = nanoseconds % 1000000000;
	while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, NULL)
			== EINTR) {
	}
	return B_OK;
}
