/*
 * ScriptDriver: the in-process door of the scripting driver.
 *
 * Execute() takes one request (a JSON object with an "op") and answers it
 * as the socket does: every reply has "ok", and "error" with a reason when
 * it is false. Operations: windows, tree, click, text, choose, press,
 * close, idle, width, shot. Input operations post the input where the
 * display's input enters (the window's queue), then answer once it has
 * been handled and drawn, or once the thread handling it waits in
 * BAlert::Go(). A malformed request changes nothing.
 *
 * Static and thread-safe; call it from any thread but the display's and
 * never while holding a looper lock the work waits for.
 */
#ifndef _SCRIPT_DRIVER_H
#define _SCRIPT_DRIVER_H

#include <SupportDefs.h>

#include <nlohmann/json.hpp>


namespace BPrivate {


class ScriptDriver {
public:
	static	nlohmann::json		Execute(const nlohmann::json& request);

	// Waits until every queue is drained (threads in BAlert::Go() count
	// as idle) and the display has caught up with all it was sent. False
	// when that does not happen within the timeout (microseconds).
	static	bool				WaitForIdle(bigtime_t timeout);
};


}	// namespace BPrivate


#endif	// _SCRIPT_DRIVER_H
