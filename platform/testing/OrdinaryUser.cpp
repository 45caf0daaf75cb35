/*
 * Runs a check as an unprivileged user by forking when the process is root, and passes the result
 * back through the child's exit status.
 */
#include "OrdinaryUser.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

bool
AsOrdinaryUser(const std::function<bool()>& check)
{
	if (geteuid() != 0)
		return check();
	pid_t child = fork();
	if (child == 0) {
		const uid_t kNobody = 65534;
		// The group goes first: after setuid the process may no longer change it.
		if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
			_exit(2);
		_exit(check() ? 0 : 1);
	}
	int status = 0;
	return child > 0 && waitpid(child, &status, 0) == child
		&& WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void
OpenToOrdinaryUser(const TestHome& home)
{
	for (const std::string& folder : {home.Root(), home.Home(), home.ConfigHome(),
			home.DataHome(), home.Scratch()})
		chmod(folder.c_str(), 0755);
}

} // namespace testing_support
