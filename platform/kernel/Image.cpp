// Starting programs: load_image() on Program and the ThreadTable.
#include <image.h>

#include <memory>

#include "Program.h"
#include "ThreadTable.h"

using BPrivate::Program;
using BPrivate::ThreadTable;


// The program does not run before resume_thread(): the record's start action
// spawns it then. Everything that can fail early fails here.
thread_id
load_image(int32 argc, const char** argv, const char** environ)
{
	std::shared_ptr<Program> program;
	status_t status = Program::Prepare(argc, argv, environ, &program);
	if (status != B_OK)
		return status;
	return ThreadTable::Default().Add(argv[0], B_NORMAL_PRIORITY,
		[program](thread_id id) { return program->Start(id); },
		[program]() { return program->Kill(); });
}
