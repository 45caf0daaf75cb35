// A virtual X server (Xvfb) on a display number of its own choosing, for
// the lifetime of the object.
#ifndef TESTING_VIRTUAL_DISPLAY_H
#define TESTING_VIRTUAL_DISPLAY_H

#include <sys/types.h>

#include <map>
#include <string>

namespace testing_support {

// A session bus address that names none. Without any, libdbus would start
// a bus of its own for the display (X11 autolaunch), which at times never
// answers, and the window would wait for it to set up accessibility.
extern const char kNoSessionBus[];

class VirtualDisplay {
public:
	// Starts Xvfb with one screen of that size ("WIDTHxHEIGHTxDEPTH") when
	// it is installed; Name() tells whether it runs.
	explicit VirtualDisplay(const char* screen = "1280x1024x24");
	~VirtualDisplay();

	VirtualDisplay(const VirtualDisplay&) = delete;
	VirtualDisplay& operator=(const VirtualDisplay&) = delete;

	// ":N", or empty when the server is not installed or did not start.
	const std::string& Name() const { return fName; }

	// What a program needs to show its windows on this server and nowhere
	// else: the display, Qt's X11 platform, no Wayland, no session bus.
	std::map<std::string, std::string> Environment() const;

private:
	pid_t fPid = -1;
	std::string fName;
};

// Whether a program of that name is in $PATH.
bool InPath(const char* program);

} // namespace testing_support

#endif // TESTING_VIRTUAL_DISPLAY_H
