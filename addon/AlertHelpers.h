// The add-on's notice alerts.
//
// AlertInf2 and AlertInfx behave the same: each copies the text, shows an
// information alert titled "--" with the text and one button " OK ", blocks
// the calling thread until the user presses it and returns the button's
// index. Every error and notice of the add-on is shown this way. They may be
// called from any thread, also while that thread holds a window's lock.
#ifndef ALERT_HELPERS_H
#define ALERT_HELPERS_H

#include <SupportDefs.h>

int32 AlertInf2(const char* text);
int32 AlertInfx(const char* text);

#endif // ALERT_HELPERS_H
