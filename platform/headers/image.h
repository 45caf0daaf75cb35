// Starting programs.
//
// load_image() prepares a program as a new process and gives its id; the
// program starts on resume_thread() with that id (and wait_for_thread()
// gives its exit status, kill_thread() ends it). Nothing is ever run through
// a shell:
// - an executable is spawned directly with exactly argv (argv[0] is a path,
//   or a name looked up in $PATH);
// - a desktop entry (argv[0] names a *.desktop file) is started through its
//   command line (its Exec key), each further argument given as one URL or
//   file argument, unsplit and unquoted, an empty one included. An entry
//   that takes files only (%f, %F) gets absolute paths and file URLs as
//   paths; other arguments it cannot take.
// environ is the new program's environment (NULL: this process's); for a
// desktop entry its variables are added to this process's environment.
// Errors are negative: B_BAD_VALUE, B_ENTRY_NOT_FOUND, B_NOT_AN_EXECUTABLE,
// B_PERMISSION_DENIED. Finished programs are reaped, so none is left a
// zombie.
#ifndef _IMAGE_H
#define _IMAGE_H

#include <OS.h>

#ifdef __cplusplus
extern "C" {
#endif

thread_id load_image(int32 argc, const char** argv, const char** environ);

#ifdef __cplusplus
}
#endif

#endif // _IMAGE_H
