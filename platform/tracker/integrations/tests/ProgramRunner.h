// Starting programs from tests as a launcher does: argv as given, no shell,
// with variables added to this process's environment, in a folder of the
// caller's choice, and standard output and errors into a file.
#ifndef TANDREL_PROGRAM_RUNNER_H
#define TANDREL_PROGRAM_RUNNER_H

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace integration_test {

struct ProgramOptions {
	std::map<std::string, std::string>	environment;	// set or replaced
	std::string							folder;			// empty: this one's
	std::string							outputPath;		// empty: /dev/null
};

// The started child's id, or -1 (with the reason in the test's failures).
pid_t StartProgram(const std::vector<std::string>& argv,
	const ProgramOptions& options = {});

// Its exit status once it has ended; -1 when a signal ended it.
int WaitForProgram(pid_t pid);

// Both: the exit status, or -1 when it could not be run.
int RunProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});

} // namespace integration_test

#endif // TANDREL_PROGRAM_RUNNER_H
