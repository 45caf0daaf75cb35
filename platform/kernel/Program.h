// Program: one program that load_image() prepared, and the processes that
// starting it made.
//
// Prepare() checks everything that can be checked before the start (that the
// executable or the desktop entry is there and usable), so that load_image()
// can say at once what is wrong. Start() spawns the process directly
// (posix_spawn, never a shell), or launches the desktop entry through GIO,
// which puts each argument into the entry's command line as one argument.
// A watcher thread per process waits for it and reaps it; once the last one
// has ended, the program's record in the ThreadTable is finished with its
// exit status. The ThreadTable's start and kill actions and the watchers
// share the object; it lives until the last of them lets go.
#ifndef KERNEL_PROGRAM_H
#define KERNEL_PROGRAM_H

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <DesktopEntry.h>
#include <OS.h>

namespace BPrivate {

class Program : public std::enable_shared_from_this<Program> {
public:
								~Program();

	static	status_t			Prepare(int32 argc, const char** argv,
									const char** environment,
									std::shared_ptr<Program>* program);

			status_t			Start(thread_id id);
			status_t			Kill();

private:
								Program() = default;

			status_t			_PrepareExecutable(const char* path);
			status_t			_PrepareDesktopEntry(const char* path);
			status_t			_SpawnExecutable();
			status_t			_LaunchDesktopEntry();

	struct Watch {
		std::shared_ptr<Program> program;
		pid_t			process;
	};

			void				_Watch(pid_t process);
	static	void*				_WatchEntry(void* data);
			void				_Exited(pid_t process);
			void				_Ended(status_t exitValue);
	static	void				_DesktopEntryLaunched(void* data,
									int32 process);

			std::string			fPath;
			std::vector<std::string> fArguments;
				// argv, argv[0] included
			std::optional<std::vector<std::string>> fEnvironment;
			std::unique_ptr<DesktopEntry> fDesktopEntry;

			thread_id			fId = -1;
			std::mutex			fLock;
			std::vector<pid_t>	fRunning;
			int32				fWatched = 0;
			bool				fStarted = false;
			status_t			fExitValue = B_OK;
};

} // namespace BPrivate

#endif // KERNEL_PROGRAM_H
