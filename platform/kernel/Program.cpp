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

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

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


// Whether a desktop entry's command line takes files only (%f or %F), not
// URLs: GIO then turns file URLs into paths and drops everything else.
bool
TakesFilesOnly(const char* commandLine)
{
	for (const char* c = commandLine; c[0] != '\0'; c++) {
		if (c[0] != '%')
			continue;
		if (c[1] == 'f' || c[1] == 'F')
			return true;
		if (c[1] != '\0')
			c++;
			// "%%" is a percent sign, not the start of a field code
	}
	return false;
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


Program::~Program()
{
	if (fDesktopEntry != nullptr)
		g_object_unref(fDesktopEntry);
}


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
	{
		std::lock_guard<std::mutex> guard(fLock);
		fStarted = true;
		finished = status == B_OK && fWatched == 0;
	}
	// A desktop entry may start nothing that can be watched (an application
	// activated over D-Bus); it is done once launched.
	if (finished)
		ThreadTable::Default().Finish(fId, B_OK);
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
	fDesktopEntry = g_desktop_app_info_new_from_filename(path);
	if (fDesktopEntry == nullptr)
		return B_NOT_AN_EXECUTABLE;
	if (g_desktop_app_info_get_boolean(fDesktopEntry, "DBusActivatable"))
		return B_OK;
	// GIO refuses an entry whose program is missing, but not one without
	// any command line.
	if (g_app_info_get_commandline(G_APP_INFO(fDesktopEntry)) == NULL)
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
	// GIO puts each argument into the command line unchanged for a URL
	// field; for a file field it wants file URLs, so an absolute path goes
	// as one and GIO turns it back into the same path.
	const char* commandLine
		= g_app_info_get_commandline(G_APP_INFO(fDesktopEntry));
	bool filesOnly = commandLine != NULL && TakesFilesOnly(commandLine);
	std::vector<std::string> arguments;
	for (size_t i = 1; i < fArguments.size(); i++) {
		const std::string& argument = fArguments[i];
		char* uri = filesOnly && argument[0] == '/'
			? g_filename_to_uri(argument.c_str(), NULL, NULL) : NULL;
		arguments.push_back(uri != NULL ? uri : argument);
		g_free(uri);
	}
	GList* uris = NULL;
	for (std::string& argument : arguments)
		uris = g_list_append(uris, argument.data());

	GAppLaunchContext* context = g_app_launch_context_new();
	if (fEnvironment) {
		for (const std::string& variable : *fEnvironment) {
			size_t equals = variable.find('=');
			if (equals == std::string::npos || equals == 0)
				continue;
			g_app_launch_context_setenv(context,
				variable.substr(0, equals).c_str(),
				variable.c_str() + equals + 1);
		}
	}

	GError* error = NULL;
	gboolean launched = g_desktop_app_info_launch_uris_as_manager(
		fDesktopEntry, uris, context,
		GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
		NULL, NULL, &Program::_DesktopEntryLaunched, this, &error);
	g_object_unref(context);
	g_list_free(uris);
	if (!launched) {
		g_error_free(error);
		return B_LAUNCH_FAILED;
	}
	return B_OK;
}


void
Program::_DesktopEntryLaunched(GDesktopAppInfo*, int process, void* data)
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
