#include "ProgramRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include <gtest/gtest.h>

extern char** environ;

namespace integration_test {

pid_t
StartProgram(const std::vector<std::string>& argv, const ProgramOptions& options)
{
	std::map<std::string, std::string> variables;
	for (char** entry = environ; *entry != nullptr; entry++) {
		const char* equals = strchr(*entry, '=');
		if (equals != nullptr)
			variables[std::string(*entry, equals - *entry)] = equals + 1;
	}
	for (const auto& [name, value] : options.environment)
		variables[name] = value;
	std::vector<std::string> environment;
	for (const auto& [name, value] : variables)
		environment.push_back(name + "=" + value);

	std::vector<char*> environmentPointers;
	for (std::string& entry : environment)
		environmentPointers.push_back(entry.data());
	environmentPointers.push_back(nullptr);
	std::vector<char*> arguments;
	for (const std::string& argument : argv)
		arguments.push_back(const_cast<char*>(argument.c_str()));
	arguments.push_back(nullptr);

	const std::string output = options.outputPath.empty() ? "/dev/null" : options.outputPath;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
		O_WRONLY | O_CREAT | O_TRUNC, 0600);
	posix_spawn_file_actions_adddup2(&actions, 1, 2);
	if (!options.folder.empty())
		posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
	pid_t pid = -1;
	int error = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(),
		environmentPointers.data());
	posix_spawn_file_actions_destroy(&actions);
	EXPECT_EQ(0, error) << argv[0] << ": " << strerror(error);
	return error == 0 ? pid : -1;
}


int
WaitForProgram(pid_t pid)
{
	int status = 0;
	if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
		return -1;
	return WEXITSTATUS(status);
}


int
RunProgram(const std::vector<std::string>& argv, const ProgramOptions& options)
{
	return WaitForProgram(StartProgram(argv, options));
}

} // namespace integration_test
