#include <Looper.h>

#include <ActivityMonitor.h>
#include <Autolock.h>
#include <Message.h>
#include <Messenger.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using BPrivate::ActivityMonitor;

namespace {

// Generous: only a safety net for conditions that must come true.
const bigtime_t kSafetyTimeout = 10000000;


// Lock() of a looper that may already be deleted. Lock() itself only looks
// the pointer up among the live loopers; the call must not go through the
// undefined-behaviour checker's type check either, which would read the
// freed object's vtable pointer to verify the call.
__attribute__((no_sanitize("vptr")))
bool
LockPossiblyDeleted(BLooper* looper)
{
	return looper->Lock();
}


// A looper whose handling the test decides; it tells when it is deleted.
class TestLooper : public BLooper {
public:
	TestLooper(std::atomic<bool>* deleted = NULL)
		:
		BLooper("test looper"),
		fDeleted(deleted)
	{
	}

	~TestLooper() override
	{
		if (fDeleted != NULL)
			*fDeleted = true;
	}

	void MessageReceived(BMessage* message) override
	{
		if (onMessage)
			onMessage(message);
		else
			BLooper::MessageReceived(message);
	}

	bool QuitRequested() override
	{
		return allowQuit;
	}

	std::function<void(BMessage*)> onMessage;
	std::atomic<bool> allowQuit{true};

private:
	std::atomic<bool>* fDeleted;
};


class RecordingHandler : public BHandler {
public:
	RecordingHandler(const char* name) : BHandler(name) {}

	void MessageReceived(BMessage* message) override
	{
		received.push_back(message->what);
	}

	std::vector<uint32> received;
};


// A semaphore that a test waits on, with the safety net built in.
class Signal {
public:
	Signal() : fSemaphore(create_sem(0, "signal")) {}
	~Signal() { delete_sem(fSemaphore); }
	void Fire() { release_sem(fSemaphore); }
	bool Wait()
	{
		return acquire_sem_etc(fSemaphore, 1, B_RELATIVE_TIMEOUT,
			kSafetyTimeout) == B_OK;
	}

private:
	sem_id fSemaphore;
};


struct Handled {
	int32 number;
	thread_id thread;
	bool locked;
};

} // namespace


TEST(LooperTest, HandlesMessagesInOrderOnItsOwnThread)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	std::vector<Handled> handled;
	Signal done;
	looper->onMessage = [&](BMessage* message) {
		handled.push_back({message->GetInt32("n", -1), find_thread(NULL),
			looper->IsLocked()});
		if (message->what == 'last')
			done.Fire();
	};

	// Posted before and after Run(): all wait their turn.
	BMessage message('numb');
	message.AddInt32("n", 0);
	for (int32 i = 0; i < 50; i++) {
		message.ReplaceInt32("n", i);
		ASSERT_EQ(looper->PostMessage(&message), B_OK);
		if (i == 20) {
			EXPECT_EQ(looper->Thread(), B_ERROR);
			ASSERT_GT(looper->Run(), 0);
		}
	}
	looper->PostMessage('last');
	ASSERT_TRUE(done.Wait());

	thread_id thread = looper->Thread();
	EXPECT_NE(thread, find_thread(NULL));
	EXPECT_EQ(BLooper::LooperForThread(thread), looper);
	ASSERT_EQ(handled.size(), 51u);
	for (int32 i = 0; i < 50; i++) {
		EXPECT_EQ(handled[i].number, i);
		EXPECT_EQ(handled[i].thread, thread);
		EXPECT_TRUE(handled[i].locked);
	}
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(kSafetyTimeout));

	looper->Lock();
	looper->Quit();
	EXPECT_TRUE(deleted);
}


TEST(LooperTest, LockIsRecursiveAndExcludesOtherThreads)
{
	TestLooper* looper = new TestLooper;
	// Once it has handled a message, the looper's thread no longer asks
	// for the lock while the test takes it.
	Signal handled;
	looper->onMessage = [&](BMessage*) { handled.Fire(); };
	looper->Run();
	looper->PostMessage('strt');
	ASSERT_TRUE(handled.Wait());
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_EQ(looper->CountLocks(), 2);
	EXPECT_EQ(looper->LockingThread(), find_thread(NULL));

	auto lockFromOtherThread = [&] {
		status_t status = B_ERROR;
		std::thread([&] {
			status = looper->LockWithTimeout(0);
			if (status == B_OK)
				looper->Unlock();
		}).join();
		return status;
	};
	EXPECT_EQ(lockFromOtherThread(), B_TIMED_OUT);
	looper->Unlock();
	EXPECT_EQ(lockFromOtherThread(), B_TIMED_OUT);
	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());
	EXPECT_EQ(lockFromOtherThread(), B_OK);

	{
		BAutolock lock(looper);
		EXPECT_TRUE(lock.IsLocked());
		EXPECT_EQ(lockFromOtherThread(), B_TIMED_OUT);
	}
	EXPECT_EQ(lockFromOtherThread(), B_OK);
	looper->Lock();
	looper->Quit();
}


TEST(LooperTest, QuitRequestedDecidesWhetherTheLooperQuits)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	Signal handled;
	looper->onMessage = [&](BMessage*) { handled.Fire(); };
	looper->allowQuit = false;
	thread_id thread = looper->Run();

	looper->PostMessage(B_QUIT_REQUESTED);
	looper->PostMessage('next');
	ASSERT_TRUE(handled.Wait());
	EXPECT_FALSE(deleted);

	looper->allowQuit = true;
	looper->PostMessage(B_QUIT_REQUESTED);
	status_t result;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_TRUE(deleted);
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));
}


TEST(LooperTest, QuitFromItsOwnThreadEndsAfterTheDispatch)
{
	std::atomic<bool> deleted{false};
	std::atomic<bool> returnedFromQuit{false};
	std::atomic<int> laterHandled{0};
	TestLooper* looper = new TestLooper(&deleted);
	BLooper* asLooper = looper;
	BMessenger messenger(looper);
	looper->onMessage = [&](BMessage* message) {
		if (message->what != 'quit') {
			laterHandled++;
			return;
		}
		// Later messages are dropped once the looper is gone.
		looper->PostMessage('late');
		looper->Quit();
		returnedFromQuit = !deleted;
	};
	looper->PostMessage('quit');
	thread_id thread = looper->Run();
	status_t result;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_TRUE(returnedFromQuit);
	EXPECT_TRUE(deleted);
	EXPECT_EQ(laterHandled, 0);
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));

	// What is left of it refuses everything.
	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage('gone'), B_BAD_PORT_ID);
	EXPECT_FALSE(LockPossiblyDeleted(asLooper));
}


TEST(LooperTest, QuitFromAnotherThreadHandlesQueuedMessagesFirst)
{
	std::atomic<bool> deleted{false};
	TestLooper* looper = new TestLooper(&deleted);
	Signal started, proceed;
	std::vector<uint32> handled;
	looper->onMessage = [&](BMessage* message) {
		if (message->what == 'wait') {
			started.Fire();
			proceed.Wait();
		}
		handled.push_back(message->what);
	};
	looper->Run();
	looper->PostMessage('wait');
	ASSERT_TRUE(started.Wait());
	looper->PostMessage('one');
	looper->PostMessage('two');

	std::thread releaser([&] {
		// Quit() waits; the dispatch it waits behind must go on.
		proceed.Fire();
	});
	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	releaser.join();
	EXPECT_TRUE(deleted);
	EXPECT_EQ(handled, (std::vector<uint32>{'wait', 'one', 'two'}));
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));
}


TEST(LooperTest, NeverRunLooperQuitsOrIsDeletedAtOnce)
{
	for (bool useQuit : {true, false}) {
		std::atomic<bool> deleted{false};
		TestLooper* looper = new TestLooper(&deleted);
		EXPECT_TRUE(looper->IsLocked());
			// by its constructing thread until Run()
		looper->PostMessage('pend');
		EXPECT_FALSE(ActivityMonitor::WaitForIdle(0));
		if (useQuit)
			looper->Quit();
		else
			delete looper;
		EXPECT_TRUE(deleted);
		EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));
	}
}


TEST(LooperTest, ThreadWaitingForTheLockOfADeletedLooperGetsFalse)
{
	TestLooper* looper = new TestLooper;
	BLooper* asLooper = looper;
	// The constructing thread holds the lock; the other thread waits (or
	// comes once the looper is gone, which must give false as well).
	std::atomic<int> result{-1};
	std::thread waiter([&] { result = LockPossiblyDeleted(asLooper) ? 1 : 0; });
	delete looper;
	waiter.join();
	EXPECT_EQ(result, 0);
}


TEST(LooperTest, MessagesReachTheirTargetHandler)
{
	TestLooper* looper = new TestLooper;
	TestLooper* otherLooper = new TestLooper;
	RecordingHandler target("target"), removed("removed"), preferred("pref");
	RecordingHandler stranger("stranger");
	looper->AddHandler(&target);
	looper->AddHandler(&removed);
	looper->AddHandler(&preferred);
	otherLooper->AddHandler(&stranger);
	looper->SetPreferredHandler(&preferred);
	EXPECT_EQ(looper->CountHandlers(), 4);

	Signal done;
	looper->onMessage = [&](BMessage*) { done.Fire(); };
	EXPECT_EQ(looper->PostMessage('tgt1', &target), B_OK);
	EXPECT_EQ(looper->PostMessage('rem1', &removed), B_OK);
	EXPECT_EQ(looper->PostMessage('pre1', NULL), B_OK);
	EXPECT_EQ(BMessenger(&target).SendMessage('tgt2'), B_OK);
	EXPECT_EQ(BMessenger(NULL, looper).SendMessage('pre2'), B_OK);
	EXPECT_EQ(looper->PostMessage('strn', &stranger), B_MISMATCHED_VALUES);
	status_t status;
	BMessenger mismatched(&stranger, looper, &status);
	EXPECT_EQ(status, B_MISMATCHED_VALUES);
	EXPECT_FALSE(mismatched.IsValid());
	EXPECT_TRUE(looper->RemoveHandler(&removed));
	looper->PostMessage('done');
	looper->Run();
	ASSERT_TRUE(done.Wait());

	EXPECT_EQ(target.received, (std::vector<uint32>{'tgt1', 'tgt2'}));
	EXPECT_TRUE(removed.received.empty());
	EXPECT_EQ(preferred.received, (std::vector<uint32>{'pre1', 'pre2'}));
	looper->Lock();
	looper->Quit();
	otherLooper->Quit();
	EXPECT_EQ(target.Looper(), nullptr);
}


TEST(LooperTest, RepliesGoToTheReturnAddress)
{
	TestLooper* server = new TestLooper;
	TestLooper* client = new TestLooper;
	Signal replied;
	uint32 reply = 0;
	server->onMessage = [](BMessage* message) {
		BMessage answer('answ');
		answer.AddInt32("double", message->GetInt32("n", 0) * 2);
		message->SendReply(&answer);
	};
	client->onMessage = [&](BMessage* message) {
		reply = message->IsReply() ? message->what : 0;
		EXPECT_EQ(message->GetInt32("double", 0), 42);
		replied.Fire();
	};
	server->Run();
	client->Run();
	BMessage question('ques');
	question.AddInt32("n", 21);
	EXPECT_EQ(BMessenger(server).SendMessage(&question, client), B_OK);
	ASSERT_TRUE(replied.Wait());
	EXPECT_EQ(reply, uint32('answ'));
	EXPECT_EQ(question.SendReply('none'), B_BAD_REPLY);
	server->Lock();
	server->Quit();
	client->Lock();
	client->Quit();
}


TEST(LooperTest, DeletedHandlerLeavesItsLooperWithoutTheLooperLock)
{
	// The constructing thread holds the lock of a looper that never ran.
	TestLooper* looper = new TestLooper;
	RecordingHandler* handler = new RecordingHandler("short-lived");
	looper->AddHandler(handler);
	std::thread([handler] { delete handler; }).join();
	EXPECT_EQ(looper->CountHandlers(), 1);
	EXPECT_EQ(looper->HandlerAt(0), looper);
	delete looper;
}


TEST(LooperTest, QuitWhenItsThreadStartsEndsTheLooper)
{
	struct QuitAtStart : TestLooper {
		using TestLooper::TestLooper;
		void ThreadStarted() override { Quit(); }
	};
	std::atomic<bool> deleted{false};
	std::atomic<bool> handled{false};
	QuitAtStart* looper = new QuitAtStart(&deleted);
	looper->onMessage = [&](BMessage*) { handled = true; };
	looper->PostMessage('lost');
	thread_id thread = looper->Run();
	status_t result;
	EXPECT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_TRUE(deleted);
	EXPECT_FALSE(handled);
	EXPECT_TRUE(ActivityMonitor::WaitForIdle(0));
}


// A looper thread that waits for its lock is idle only while the holder
// keeps it: once the holder unlocks, the process has work again until the
// message that thread was about to handle has been handled.
TEST(LooperTest, IdleComesOnlyAfterAWaiterForTheLockHandledItsMessage)
{
	TestLooper* looper = new TestLooper;
	std::atomic<bool> handled{false};
	looper->onMessage = [&](BMessage*) { handled = true; };
	looper->Run();

	for (int round = 0; round < 20; round++) {
		handled = false;
		ASSERT_TRUE(looper->Lock());
		looper->PostMessage('work');
		// Idle here means the looper's thread waits for the lock we hold.
		ASSERT_TRUE(ActivityMonitor::WaitForIdle(kSafetyTimeout));
		EXPECT_FALSE(handled);
		looper->Unlock();
		ASSERT_TRUE(ActivityMonitor::WaitForIdle(kSafetyTimeout));
		EXPECT_TRUE(handled) << "round " << round;
	}
	looper->Lock();
	looper->Quit();
}


// A wait for the lock that times out ends its own idle wait: the waiter is
// busy again afterwards.
TEST(LooperTest, LockWaitThatTimesOutLeavesTheWaiterBusy)
{
	ActivityMonitor::EndStartUp();
		// the test's own thread is not at work
	TestLooper* looper = new TestLooper;
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	std::atomic<bool> idleAfterTimeout{true};
	std::thread waiter([&] {
		BPrivate::BusyScope busy;
		EXPECT_EQ(looper->LockWithTimeout(1000), B_TIMED_OUT);
		idleAfterTimeout = ActivityMonitor::WaitForIdle(0);
	});
	waiter.join();
	EXPECT_FALSE(idleAfterTimeout);
	looper->Quit();
}
