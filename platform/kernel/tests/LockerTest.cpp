#include <Locker.h>

#include <gtest/gtest.h>

#include <thread>


TEST(LockerTest, IsRecursiveForItsOwnerAndExcludesOthers)
{
	BLocker locker("test");
	ASSERT_TRUE(locker.Lock());
	ASSERT_TRUE(locker.Lock());
	EXPECT_TRUE(locker.IsLocked());
	EXPECT_EQ(locker.CountLocks(), 2);
	EXPECT_EQ(locker.LockingThread(), find_thread(NULL));

	auto tryFromOtherThread = [&] {
		status_t status = B_ERROR;
		bool sawLocked = true;
		std::thread([&] {
			sawLocked = locker.IsLocked();
			locker.Unlock();
				// not the owner: ignored
			status = locker.LockWithTimeout(0);
			if (status == B_OK)
				locker.Unlock();
		}).join();
		EXPECT_FALSE(sawLocked);
		return status;
	};

	EXPECT_EQ(tryFromOtherThread(), B_TIMED_OUT);
	locker.Unlock();
	EXPECT_EQ(tryFromOtherThread(), B_TIMED_OUT);
	EXPECT_EQ(locker.CountLocks(), 1);
	locker.Unlock();
	EXPECT_FALSE(locker.IsLocked());
	EXPECT_EQ(tryFromOtherThread(), B_OK);
	EXPECT_EQ(locker.LockingThread(), -1);
}
