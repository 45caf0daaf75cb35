// An add-on that records how it was called, for the host's tests.
//
// process_refs() appends to the file that $TRACKER_TEST_RECORD names one
// record per call: "dir" and the folder's path, "what" and the code, "busy"
// and whether its thread counted as busy, "main" and whether it ran on the
// process's main thread, then per ref its name, its path and whether that is
// a symbolic link. Records use the test browser's log format.
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <ActivityMonitor.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>

#include "TestBrowserLog.h"
#include "TestHome.h"

namespace {

std::string
PathOf(const entry_ref& ref)
{
	BPath path(&ref);
	return path.InitCheck() == B_OK ? path.Path() : "<no path>";
}

} // namespace


extern "C" void
process_refs(entry_ref directory, BMessage* refs, void*)
{
	const char* recordPath = getenv("TRACKER_TEST_RECORD");
	if (recordPath == NULL)
		return;
	std::vector<std::string> record = {
		"dir", PathOf(directory),
		"what", refs->what == B_REFS_RECEIVED ? "refs received" : "other",
		"busy", BPrivate::ActivityMonitor::WaitForIdle(0) ? "no" : "yes",
		"main", gettid() == getpid() ? "yes" : "no",
	};
	entry_ref ref;
	for (int32 i = 0; refs->FindRef("refs", i, &ref) == B_OK; i++) {
		std::string path = PathOf(ref);
		struct stat info;
		bool link = lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
		record.push_back(ref.name != NULL ? ref.name : "<no name>");
		record.push_back(path);
		record.push_back(link ? "link" : "not a link");
	}
	std::string existing = testing_support::ReadFile(recordPath);
	testing_support::WriteFile(recordPath,
		existing + testing_support::FormatBrowserRecord(record));
}
