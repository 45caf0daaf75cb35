// Waiting for what a program of the kits shows, through its scripting
// socket.
#ifndef TANDREL_SHOWN_WINDOWS_H
#define TANDREL_SHOWN_WINDOWS_H

#include "ScriptClient.h"

namespace desktop_test {

// The window of the look-ups.
extern const char kWindowTitle[];

// The next alert or look-up window the program shows, once it has settled:
// its id, and in *isAlert which of the two it is; -1 when the program ends
// first or shows nothing for 30 seconds.
int NextWindow(ScriptClient& client, bool* isAlert);

} // namespace desktop_test

#endif // TANDREL_SHOWN_WINDOWS_H
