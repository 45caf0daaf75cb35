/*
 * ScriptServer: the scripting driver's Unix socket.
 *
 * When $PLATFORM_SCRIPT_SOCKET names a path, the process listens there
 * from the moment the kits are loaded, before its first window or alert.
 * The socket is made with mode 0600. Each connection is served by a thread
 * of its own: one JSON object per line in, one reply per line out, each
 * request executed by ScriptDriver. Lines longer than kMaxLineLength are
 * refused; a client that goes away mid-request harms nothing (a partial
 * line is dropped, a reply nobody reads is discarded). A path that holds
 * anything but a stale socket is never replaced.
 *
 * One server per process; it serves until the process exits. Its exit
 * hook stops taking connections and requests, shuts the open connections,
 * waits for the requests being answered (their replies may be lost) and
 * removes the socket file it made, all before the static objects those
 * requests use are destroyed; the state the serving threads share is never
 * destroyed.
 */
#ifndef _SCRIPT_SERVER_H
#define _SCRIPT_SERVER_H

#include <SupportDefs.h>

#include <string>


namespace BPrivate {


class ScriptServer {
public:
	static	const size_t		kMaxLineLength = 1 << 20;

	// Listens at path; B_OK, or an error (and a message on stderr) when
	// the socket cannot be made there. Only the first call does anything.
	static	status_t			Start(const std::string& path);

	// Serves one connected socket until the peer closes it (any thread).
	static	void				Serve(int socket);

private:
	static	void				_ServeLines(int socket);
};


}	// namespace BPrivate


#endif	// _SCRIPT_SERVER_H
