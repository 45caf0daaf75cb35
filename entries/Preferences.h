// The process-wide preference values and the preferences file that keeps
// them between runs.
//
// The values have no lock of their own: they are read and written from the
// thread of whoever calls these functions (the window thread or the
// application's main thread), as the callers arrange. The file, named by
// Prefsfile, lives in the user settings directory and is little-endian
// binary: WIN_X and WIN_Y (float32), backcolor (4 bytes), then each switch
// text as a uint32 length and its bytes (the older build stores only
// CmdAfterAction).
#ifndef PREFERENCES_H
#define PREFERENCES_H

#include <GraphicsDefs.h>
#include <SupportDefs.h>

extern float WIN_X, WIN_Y;
extern rgb_color backcolor;
// "Yes" or "No"; a switch is on when its text holds a capital "Y".
extern char CmdAfterAction[10];
// Never stored nor read by the older build, which has no preview switch.
extern char CmdPreviewAlert[10];
extern char Prefsfile[];

// Reads the file into the values. False, with nothing changed, when the
// settings directory or the file cannot be opened; true once it was read
// (a file that ends early keeps the values it does not reach).
bool Getsettings(char* name);

// Writes the values into the file, creating the settings directory when
// it is missing. The old file is replaced whole or not at all.
void Setsettings(char* name);

// Whether a switch text is on: it contains a capital "Y".
bool PreferenceIsOn(const char* text);

#endif // PREFERENCES_H
