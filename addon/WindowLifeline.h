// Tells another thread whether a self-deleting window still exists, and
// locks it only while it does.
//
// A window deletes itself when it quits, which the action window may do at
// any moment in its own thread (an action chosen while "Close by selection"
// is on, even while the add-on's thread is still scanning). The window
// creates its lifeline, shares it with whoever works on it from outside and
// calls WindowGone() from its destructor; the other thread locks the window
// only through a WindowLifeline::Locker, so it never touches a window that is
// gone, and the window cannot finish being destroyed while a Locker holds it.
// Thread-safe; lives as long as the last thread holding a reference to it.
#ifndef WINDOW_LIFELINE_H
#define WINDOW_LIFELINE_H

#include <atomic>
#include <mutex>

class BLooper;

class WindowLifeline {
public:
			// Holds the window locked for its own lifetime, if it still
			// exists; IsLocked() tells.
			class Locker {
			public:
								Locker(WindowLifeline& lifeline);
								~Locker();

				bool			IsLocked() const { return fLocked; }

			private:
				WindowLifeline&	fLifeline;
				bool			fLocked;
			};

								WindowLifeline(BLooper* window);

			// Called by the window while it is being destroyed.
			void				WindowGone();

private:
			bool				_Lock();
			void				_Unlock();

			std::mutex			fLock;
			std::atomic<bool>	fGoing;
			BLooper*			fWindow;
};

#endif // WINDOW_LIFELINE_H
