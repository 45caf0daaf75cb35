// sysApplication: the image launched directly instead of from the Tracker.
//
// Its constructor, run in the main thread before Run(), does the whole
// launch: it makes sure the preferences file and the entry list file exist,
// tells the user in an alert what the image is and where it belongs, and
// posts the quit request that Run() then handles first. It opens no window
// of its own. Lives in main()'s frame.
#ifndef SYS_APPLICATION_H
#define SYS_APPLICATION_H

#include <Application.h>

class sysApplication : public BApplication {
public:
								sysApplication();
};

// Shows text in the launch's own alert (title "Outsch", one button
// " Outch "), blocks until it is dismissed, and returns 1.
int AlertMess(const char* text);

#endif // SYS_APPLICATION_H
