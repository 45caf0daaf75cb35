// BApplication: the looper of the program's main thread.
//
// One per process. The constructor makes it be_app and points
// be_app_messenger at it; the thread that calls Run() becomes its looper
// thread and stays in Run() until the application quits. Messages posted
// before Run() (from the constructor, for example) are handled once it runs,
// in order; ReadyToRun() is called before the first of them. Quit() ends
// Run() but does not delete the application, which usually lives on main()'s
// stack.
//
// An executable whose launch flags (be_app_launch_flags) make it a single-
// or exclusive-launch application runs once per user and settings folder:
// constructed while such an instance runs, the application hands over to
// it and the process ends at once with status 0.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <string>

#include <AppDefs.h>
#include <Looper.h>
#include <Messenger.h>

// Launch flags, as an application's resources give them.
enum {
	B_SINGLE_LAUNCH = 0x0,		// one instance per executable
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,	// one instance per signature
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8
};

// The running executable's launch flags: an executable defines it from its
// resources for the kit to keep to them. Without it, an application is
// launched as often as it is started.
extern "C" const uint32 be_app_launch_flags __attribute__((weak));

class BApplication : public BLooper {
public:
								BApplication(const char* signature);
								BApplication(const char* signature,
									status_t* error);
	virtual						~BApplication();

			status_t			InitCheck() const;
			const char*			Signature() const;

	virtual	thread_id			Run();
	virtual	void				Quit();
	virtual	bool				QuitRequested();
	virtual	void				DispatchMessage(BMessage* message,
									BHandler* handler);

	virtual	void				ReadyToRun();
	virtual	void				ArgvReceived(int32 argc, char** argv);
	virtual	void				RefsReceived(BMessage* message);
	virtual	void				AboutRequested();

private:
			void				_Init(const char* signature, status_t* error);
			void				_WaitForQuittingLoopers();

			std::string			fSignature;
			status_t			fInitStatus;
};

#endif // _APPLICATION_H
