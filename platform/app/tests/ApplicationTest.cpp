#include <Application.h>

#include <ActivityMonitor.h>

#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class TestApplication : public BApplication {
public:
	TestApplication(const char* signature = "application/x-vnd.tandrel-test")
		:
		BApplication(signature)
	{
	}

	void ReadyToRun() override
	{
		events.push_back('RTR!');
	}

	void MessageReceived(BMessage* message) override
	{
		events.push_back(message->what);
		threads.push_back(find_thread(NULL));
		if (message->what == 'quit')
			Quit();
	}

	bool QuitRequested() override
	{
		events.push_back(B_QUIT_REQUESTED);
		return allowQuit;
	}

	std::vector<uint32> events;
	std::vector<thread_id> threads;
	bool allowQuit = true;
};

} // namespace


TEST(ApplicationTest, RunsInTheCallingThreadUntilQuit)
{
	{
		TestApplication app;
		EXPECT_EQ(app.InitCheck(), B_OK);
		EXPECT_EQ(be_app, &app);
		EXPECT_STREQ(app.Signature(), "application/x-vnd.tandrel-test");
		// Posted before Run(), as a launch does from the constructor.
		be_app_messenger.SendMessage('frst');
		app.allowQuit = false;
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		be_app_messenger.SendMessage('quit');
		EXPECT_EQ(app.Run(), find_thread(NULL));

		EXPECT_EQ(app.events, (std::vector<uint32>{'RTR!', 'frst',
			B_QUIT_REQUESTED, 'quit'}));
		EXPECT_EQ(app.threads, (std::vector<thread_id>{find_thread(NULL),
			find_thread(NULL)}));
	}
	EXPECT_EQ(be_app, nullptr);
	EXPECT_FALSE(be_app_messenger.IsValid());
}


TEST(ApplicationTest, QuitFromAnotherThreadEndsRun)
{
	TestApplication app;
	std::thread quitter;
	app.events.clear();
	be_app_messenger.SendMessage('strt');
	// The first message starts the thread that quits the application.
	struct Starter : BHandler {
		std::thread* thread;
		void MessageReceived(BMessage*) override
		{
			*thread = std::thread([] { be_app->Quit(); });
		}
	} starter;
	starter.thread = &quitter;
	app.AddHandler(&starter);
	app.PostMessage('go!!', &starter);
	app.Run();
	quitter.join();
	EXPECT_EQ(app.events, (std::vector<uint32>{'RTR!', 'strt'}));
	app.RemoveHandler(&starter);
}


// Run() returns into the end of the process: a looper that asks the
// application to quit and then quits itself has ended by then, however
// slowly it goes, and one that stays open holds nothing up.
TEST(ApplicationTest, RunReturnsOnceALooperQuittingMeanwhileHasEnded)
{
	static std::atomic<bool> sApplicationQuits;
	static std::atomic<bool> sLooperGone;
	sApplicationQuits = false;
	sLooperGone = false;
	struct QuittingApplication : TestApplication {
		bool QuitRequested() override
		{
			sApplicationQuits = true;
			return true;
		}
	} app;
	struct QuittingLooper : BLooper {
		QuittingLooper() : BLooper("quitting") {}
		~QuittingLooper() override
		{
			// Still going once the application's loop is over.
			while (!sApplicationQuits)
				std::this_thread::yield();
			std::this_thread::sleep_for(std::chrono::milliseconds(200));
			sLooperGone = true;
		}
		void MessageReceived(BMessage*) override
		{
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
			Quit();
		}
	};
	BLooper* open = new BLooper("open");
	open->Run();
	BLooper* quitting = new QuittingLooper;
	quitting->Run();
	quitting->PostMessage('bye!');

	app.Run();
	EXPECT_TRUE(sLooperGone);
	ASSERT_TRUE(open->Lock());
	open->Quit();
}


TEST(ApplicationTest, BadSignatureIsReported)
{
	const char* signatures[] = {NULL, "", "text/plain", "application/",
		"application/bad name"};
	for (const char* signature : signatures) {
		status_t error = B_OK;
		BApplication app(signature, &error);
		EXPECT_EQ(error, B_BAD_VALUE) << (signature ? signature : "NULL");
		EXPECT_EQ(app.InitCheck(), B_BAD_VALUE);
	}
}


TEST(ApplicationTest, QuitBeforeTheLoopDropsWhatIsQueued)
{
	struct QuitEarly : TestApplication {
		void ReadyToRun() override { Quit(); }
	} app;
	be_app_messenger.SendMessage('lost');
	EXPECT_FALSE(BPrivate::ActivityMonitor::WaitForIdle(0));
	app.Run();
	EXPECT_TRUE(app.events.empty());
	EXPECT_TRUE(BPrivate::ActivityMonitor::WaitForIdle(0));
	EXPECT_EQ(be_app_messenger.SendMessage('late'), B_BAD_PORT_ID);
}


// A program's main thread is at work from its start until its application
// runs the loop, except while it waits in an idle wait; the program checks
// this from inside and tells by its exit status.
TEST(ApplicationTest, MainThreadIsBusyFromTheStartUntilTheLoopRuns)
{
	char* argv[] = {const_cast<char*>(START_UP_PROGRAM), NULL};
	pid_t child;
	ASSERT_EQ(posix_spawn(&child, START_UP_PROGRAM, NULL, NULL, argv, environ),
		0);
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}
