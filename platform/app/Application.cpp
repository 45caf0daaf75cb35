#include <Application.h>

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <ActivityMonitor.h>
#include <FindDirectory.h>
#include <Message.h>
#include <Path.h>

#include "LooperList.h"
#include "SingleLaunch.h"

BApplication* be_app = NULL;
BMessenger be_app_messenger;

namespace {

// An application's signature is a MIME type of the "application" group.
bool
IsValidSignature(const char* signature)
{
	const char prefix[] = "application/";
	if (signature == NULL || strncasecmp(signature, prefix,
			sizeof(prefix) - 1) != 0)
		return false;
	size_t length = strlen(signature);
	if (length == sizeof(prefix) - 1 || length >= 256)
		return false;
	for (const char* c = signature + sizeof(prefix) - 1; *c != '\0'; c++) {
		if (!isalnum(static_cast<unsigned char>(*c))
			&& strchr("-.+_", *c) == NULL)
			return false;
	}
	return true;
}

// The one application's hold on its launch, when its flags limit it.
BPrivate::SingleLaunch* sSingleLaunch = NULL;


std::string
ExecutablePath()
{
	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	return length > 0 ? std::string(path, length) : std::string();
}


std::string
SettingsFolder()
{
	BPath path;
	if (find_directory(B_USER_SETTINGS_DIRECTORY, &path) != B_OK)
		return std::string();
	return path.Path();
}


// Ends this process at once, with status 0, when the executable's launch
// flags allow one instance only and one of this user's runs. Instances
// meet when they would share their settings files: a single-launch
// application is one per executable and settings folder, an exclusive one
// one per settings folder whatever runs it.
void
KeepToLaunchFlags(const char* signature)
{
	if (&be_app_launch_flags == NULL)
		return;
	uint32 launch = be_app_launch_flags & B_LAUNCH_MASK;
	if (launch != B_SINGLE_LAUNCH && launch != B_EXCLUSIVE_LAUNCH)
		return;
	std::string key = SettingsFolder();
	if (launch == B_SINGLE_LAUNCH)
		key = ExecutablePath() + "\n" + key;
	sSingleLaunch = new BPrivate::SingleLaunch(signature, key.c_str());
	if (sSingleLaunch->HandOverToRunning()) {
		delete sSingleLaunch;
		sSingleLaunch = NULL;
		exit(0);
	}
}

} // namespace


BApplication::BApplication(const char* signature)
	:
	BLooper("application")
{
	_Init(signature, NULL);
}


BApplication::BApplication(const char* signature, status_t* error)
	:
	BLooper("application")
{
	_Init(signature, error);
}


BApplication::~BApplication()
{
	if (be_app == this) {
		be_app = NULL;
		be_app_messenger = BMessenger();
		delete sSingleLaunch;
		sSingleLaunch = NULL;
	}
}


status_t
BApplication::InitCheck() const
{
	return fInitStatus;
}


const char*
BApplication::Signature() const
{
	return fSignature.c_str();
}


thread_id
BApplication::Run()
{
	if (fRunCalled) {
		fprintf(stderr, "BApplication: Run() called twice\n");
		return B_BAD_THREAD_STATE;
	}
	_AdoptCallingThread(false);
	fRunCalled = true;
	Unlock();
		// the lock the constructor took, if this thread holds it
	if (!fTerminating) {
		Lock();
		ReadyToRun();
		Unlock();
	}
	// From here on the looper's own accounting tells when this thread works.
	BPrivate::ActivityMonitor::EndStartUp();
	// The loop ends the busy mark of its start-up, as for any looper.
	BPrivate::ActivityMonitor::BeginBusy();
	_Loop();
	_WaitForQuittingLoopers();
	return fThread;
}


// Run() returns into the end of the process. A looper that quits meanwhile
// (a window that asked the application to quit, then quits itself) is
// waited for until its thread has returned, so that the exit joins that
// thread (EndedThreads.h): the thread's very end destroys what it kept of
// its own (the font cache of a window that measured text), which must be
// over before the exit destroys what that was made of. Loopers that stay
// open are left as they are.
void
BApplication::_WaitForQuittingLoopers()
{
	for (const auto& [looper, thread]
			: BPrivate::LooperList::Default().Running(this)) {
		// The lock waits for the message being handled, which may be the
		// one that quits the looper; a looper gone meanwhile is quitting.
		if (_LockLooper(looper, B_INFINITE_TIMEOUT) == B_OK) {
			bool quitting = looper->fTerminating;
			{
				std::lock_guard<std::mutex> guard(looper->fQueueLock);
				quitting = quitting || looper->fQuitQueued;
			}
			looper->Unlock();
			if (!quitting)
				continue;
		}
		status_t ignored;
		wait_for_thread(thread, &ignored);
	}
}


// Ends Run() (once the message being handled returns, when called from its
// thread); the application object stays.
void
BApplication::Quit()
{
	if (!fRunCalled || find_thread(NULL) == fThread) {
		fTerminating = true;
		return;
	}
	std::lock_guard<std::mutex> guard(fQueueLock);
	if (!fQuitQueued) {
		fQuitQueued = true;
		fQueue.push_back(QueuedMessage{NULL, NULL, false});
		BPrivate::ActivityMonitor::WorkQueued(fThread);
		fQueueChanged.notify_one();
	}
}


bool
BApplication::QuitRequested()
{
	return true;
}


void
BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_READY_TO_RUN:
			ReadyToRun();
			break;
		case B_ARGV_RECEIVED:
		{
			std::vector<std::string> strings;
			const char* argument;
			for (int32 i = 0; message->FindString("argv", i, &argument) == B_OK;
					i++)
				strings.push_back(argument);
			std::vector<char*> argv;
			for (std::string& string : strings)
				argv.push_back(string.data());
			argv.push_back(NULL);
			ArgvReceived(int32(strings.size()), argv.data());
			break;
		}
		case B_REFS_RECEIVED:
			RefsReceived(message);
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}


void
BApplication::ReadyToRun()
{
}


void
BApplication::ArgvReceived(int32, char**)
{
}


void
BApplication::RefsReceived(BMessage*)
{
}


void
BApplication::AboutRequested()
{
}


void
BApplication::_Init(const char* signature, status_t* error)
{
	fSignature = signature != NULL ? signature : "";
	fInitStatus = B_OK;
	fDeleteOnQuit = false;
	// The constructing thread is the application's until Run() is called.
	_AdoptCallingThread(true);
	if (!IsValidSignature(signature)) {
		fprintf(stderr, "BApplication: bad signature \"%s\": it must be a MIME "
			"type of the form application/name\n", fSignature.c_str());
		fInitStatus = B_BAD_VALUE;
	} else if (be_app != NULL) {
		fprintf(stderr, "BApplication: there is already an application\n");
		fInitStatus = B_NOT_ALLOWED;
	}
	if (be_app == NULL) {
		if (fInitStatus == B_OK)
			KeepToLaunchFlags(signature);
		be_app = this;
		be_app_messenger = BMessenger(this);
	}
	if (error != NULL)
		*error = fInitStatus;
}
