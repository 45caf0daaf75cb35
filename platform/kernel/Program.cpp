#include "Program.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "ThreadTable.h"

extern char** environ;


namespace BPrivate {

namespace {

const char kDesktopEntrySuffix[] = ".desktop";


bool
EndsWith(const std::string& text, const char* suffix)
{
	size_t length = strlen(suffix);
	return text.size() >= length
		&& text.compare(text.size() - length, length, suffix) == 0;
}


status_t
CheckExecutable(const std::string& path)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return B_FROM_POSIX_ERROR(errno);
	if (!S_ISREG(info.st_mode))
		return B_NOT_AN_EXECUTABLE;
	if (access(path.c_str(), X_OK) != 0)
		return B_PERMISSION_DENIED;
	return B_OK;
}


// The executable a bare name stands for, from $PATH as execvp() searches it.
std::string
FindInPath(const std::string& name)
{
	const char* path = getenv("PATH");
	std::string folders = path != NULL ? path : "/usr/local/bin:/usr/bin:/bin";
	size_t start = 0;
	while (start <= folders.size()) {
		size_t end = std::min(folders.find(':', start), folders.size());
		std::string folder = folders.substr(start, end - start);
		std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
		if (CheckExecutable(candidate) == B_OK)
			return candidate;
		start = end + 1;
	}
	return std::string();
}


status_t
ExitValueOf(int status)
{
	if (WIFEXITED(status))
		return WEXITSTATUS(status);
	return B_INTERRUPTED;
}


std::vector<char*>
PointerArray(std::vector<std::string>& strings)
{
	std::vector<char*> pointers;
	for (std::string& string : strings)
		pointers.push_back(string.data());
	pointers.push_back(NULL);
	return pointers;
}

} // namespace


Program::~Program() = default;


status_t
Program::Prepare(int32 argc, const char** argv, const char** environment,
	std::shared_ptr<Program>* program)
{
	if (argc < 1 || argv == NULL || program == NULL)
		return B_BAD_VALUE;
	std::shared_ptr<Program> prepared(new Program);
	for (int32 i = 0; i < argc; i++) {
		if (argv[i] == NULL)
			return B_BAD_VALUE;
		prepared->fArguments.push_back(argv[i]);
	}
	if (environment != NULL) {
		prepared->fEnvironment.emplace();
		for (const char** variable = environment; *variable != NULL; variable++)
			prepared->fEnvironment->push_back(*variable);
	}

	const char* path = argv[0];
	if (path[0] == '\0')
		return B_ENTRY_NOT_FOUND;
	status_t status = EndsWith(path, kDesktopEntrySuffix)
		? prepared->_PrepareDesktopEntry(path)
		: prepared->_PrepareExecutable(path);
	if (status != B_OK)
		return status;
	*program = prepared;
	return B_OK;
}


status_t
Program::Start(thread_id id)
{
	fId = id;
	status_t status = fDesktopEntry != nullptr
		? _LaunchDesktopEntry() : _SpawnExecutable();
	bool finished;
	status_t exitValue;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fStarted = true;
		finished = status == B_OK && fWatched == 0;
		exitValue = fExitValue;
	}
	// A desktop entry may start nothing that can be watched (an application
	// activated over D-Bus); it is done once launched. A program may also
	// have ended before this point, its watcher seeing it unstarted: its
	// exit value is kept.
	if (finished)
		ThreadTable::Default().Finish(fId, exitValue);
	return status;
}


status_t
Program::Kill()
{
	std::lock_guard<std::mutex> guard(fLock);
	for (pid_t process : fRunning)
		kill(process, SIGKILL);
	return B_OK;
}


status_t
Program::_PrepareExecutable(const char* path)
{
	fPath = strchr(path, '/') != NULL ? path : FindInPath(path);
	if (fPath.empty())
		return B_ENTRY_NOT_FOUND;
	return CheckExecutable(fPath);
}


status_t
Program::_PrepareDesktopEntry(const char* path)
{
	struct stat info;
	if (stat(path, &info) != 0)
		return B_FROM_POSIX_ERROR(errno);
	fPath = path;
	fDesktopEntry = std::make_unique<DesktopEntry>(path);
	status_t status = fDesktopEntry->InitCheck();
	if (status != B_OK)
		return status;
	if (fDesktopEntry->IsDBusActivatable())
		return B_OK;
	// GIO refuses an entry whose program is missing, but not one without
	// any command line.
	if (!fDesktopEntry->HasCommandLine())
		return B_NOT_AN_EXECUTABLE;
	return B_OK;
}


status_t
Program::_SpawnExecutable()
{
	posix_spawn_file_actions_t actions;
	posix_spawnattr_t attributes;
	posix_spawn_file_actions_init(&actions);
	posix_spawnattr_init(&attributes);

	// The program gets no descriptor of ours beyond the standard three, and
	// the signal handling a fresh process has.
	posix_spawn_file_actions_addclosefrom_np(&actions, 3);
	sigset_t signals;
	sigemptyset(&signals);
	posix_spawnattr_setsigmask(&attributes, &signals);
	sigfillset(&signals);
	posix_spawnattr_setsigdefault(&attributes, &signals);
	posix_spawnattr_setflags(&attributes,
		POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

	std::vector<char*> argv = PointerArray(fArguments);
	std::vector<char*> envp;
	if (fEnvironment)
		envp = PointerArray(*fEnvironment);

	pid_t process;
	int error;
	{
		// Under the lock, so that Kill() sees the process as soon as it runs.
		std::lock_guard<std::mutex> guard(fLock);
		error = posix_spawn(&process, fPath.c_str(), &actions, &attributes,
			argv.data(), fEnvironment ? envp.data() : environ);
		if (error == 0)
			fRunning.push_back(process);
	}
	posix_spawn_file_actions_destroy(&actions);
	posix_spawnattr_destroy(&attributes);
	if (error != 0)
		return B_FROM_POSIX_ERROR(error);
	_Watch(process);
	return B_OK;
}


status_t
Program::_LaunchDesktopEntry()
{
	std::vector<std::string> arguments(fArguments.begin() + 1,
		fArguments.end());
	return fDesktopEntry->Launch(arguments,
		fEnvironment ? &*fEnvironment : NULL,
		&Program::_DesktopEntryLaunched, this);
}


void
Program::_DesktopEntryLaunched(void* data, int32 process)
{
	Program* program = static_cast<Program*>(data);
	{
		std::lock_guard<std::mutex> guard(program->fLock);
		program->fRunning.push_back(process);
	}
	program->_Watch(process);
}


void
Program::_Watch(pid_t process)
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		fWatched++;
	}
	auto watch = new Watch{shared_from_this(), process};
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
	pthread_t thread;
	int error = pthread_create(&thread, &attributes, &Program::_WatchEntry,
		watch);
	pthread_attr_destroy(&attributes);
	if (error != 0) {
		// Without a watcher the process is not reaped, but it still runs.
		delete watch;
		_Exited(process);
		_Ended(B_OK);
	}
}


void*
Program::_WatchEntry(void* data)
{
	std::unique_ptr<Watch> watch(static_cast<Watch*>(data));
	// Wait without reaping first and forget the process before reaping it,
	// so that Kill() never signals a process id that has been reused.
	siginfo_t info;
	while (waitid(P_PID, watch->process, &info, WEXITED | WNOWAIT) != 0
		&& errno == EINTR) {
	}
	watch->program->_Exited(watch->process);

	int status = 0;
	pid_t reaped;
	while ((reaped = waitpid(watch->process, &status, 0)) < 0
		&& errno == EINTR) {
	}
	watch->program->_Ended(reaped == watch->process
		? ExitValueOf(status) : B_OK);
	return NULL;
}


void
Program::_Exited(pid_t process)
{
	std::lock_guard<std::mutex> guard(fLock);
	std::erase(fRunning, process);
}


void
Program::_Ended(status_t exitValue)
{
	bool finished;
	{
		std::lock_guard<std::mutex> guard(fLock);
		fExitValue = exitValue;
		fWatched--;
		finished = fStarted && fWatched == 0;
	}
	if (finished)
		ThreadTable::Default().Finish(fId, fExitValue);
}


} // namespace BPrivate
