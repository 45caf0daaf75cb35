// BApplication: the looper of the program's main thread.
//
// One per process. The constructor makes it be_app and points
// be_app_messenger at it; the thread that calls Run() becomes its looper
// thread and stays in Run() until the application quits. Messages posted
// before Run() (from the constructor, for example) are handled once it runs,
// in order; ReadyToRun() is called before the first of them. Quit() ends
// Run() but does not delete the application, which usually lives on main()'s
// stack.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <string>

#include <AppDefs.h>
#include <Looper.h>
#include <Messenger.h>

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

			std::string			fSignature;
			status_t			fInitStatus;
};

#endif // _APPLICATION_H
