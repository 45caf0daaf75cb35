#include <OS.h>

#include <gtest/gtest.h>


TEST(SemaphoreTest, CountsAndTimesOut)
{
	sem_id semaphore = create_sem(2, "counter");
	ASSERT_GT(semaphore, 0);
	EXPECT_EQ(acquire_sem_etc(semaphore, 2, 0, 0), B_OK);
	EXPECT_EQ(acquire_sem_etc(semaphore, 1, B_RELATIVE_TIMEOUT, 0),
		B_WOULD_BLOCK);
	EXPECT_EQ(acquire_sem_etc(semaphore, 1, B_RELATIVE_TIMEOUT, 1000),
		B_TIMED_OUT);
	EXPECT_EQ(acquire_sem_etc(semaphore, 1, B_ABSOLUTE_TIMEOUT,
		system_time() + 1000), B_TIMED_OUT);
	EXPECT_EQ(release_sem_etc(semaphore, 3, 0), B_OK);
	int32 count = 0;
	EXPECT_EQ(get_sem_count(semaphore, &count), B_OK);
	EXPECT_EQ(count, 3);
	EXPECT_EQ(acquire_sem(semaphore), B_OK);
	EXPECT_EQ(delete_sem(semaphore), B_OK);
	EXPECT_EQ(acquire_sem(semaphore), B_BAD_SEM_ID);
	EXPECT_EQ(release_sem(semaphore), B_BAD_SEM_ID);
	EXPECT_EQ(delete_sem(semaphore), B_BAD_SEM_ID);
}


TEST(SemaphoreTest, BadArgumentsAreErrors)
{
	sem_id semaphore = create_sem(0, "bad");
	EXPECT_EQ(create_sem(-1, "negative"), B_BAD_VALUE);
	EXPECT_EQ(acquire_sem_etc(semaphore, 0, 0, 0), B_BAD_VALUE);
	EXPECT_EQ(release_sem_etc(semaphore, 0, 0), B_BAD_VALUE);
	EXPECT_EQ(get_sem_count(semaphore, NULL), B_BAD_VALUE);
	delete_sem(semaphore);
}


namespace {

status_t
AcquireOnce(void* data)
{
	return acquire_sem(*static_cast<sem_id*>(data));
}

} // namespace


TEST(SemaphoreTest, ReleaseWakesAWaiterAndDeleteWakesItWithAnError)
{
	struct Case {
		bool deleteIt;
		status_t expected;
	} cases[] = {{false, B_OK}, {true, B_BAD_SEM_ID}};
	for (const Case& c : cases) {
		sem_id semaphore = create_sem(0, "gate");
		thread_id waiter = spawn_thread(AcquireOnce, "waiter",
			B_NORMAL_PRIORITY, &semaphore);
		resume_thread(waiter);
		// Wait until the thread really waits: the count then turns negative.
		int32 count = 0;
		while (get_sem_count(semaphore, &count) == B_OK && count >= 0)
			snooze(100);
		if (c.deleteIt)
			delete_sem(semaphore);
		else
			release_sem(semaphore);
		status_t result = B_ERROR;
		EXPECT_EQ(wait_for_thread(waiter, &result), B_OK);
		EXPECT_EQ(result, c.expected);
		delete_sem(semaphore);
	}
}
