// An add-on whose process_refs() calls a function nobody defines, as an
// image built against another version of the kits would: the host must
// refuse it at load, not die in the middle of running it.
#include <Entry.h>
#include <Message.h>

extern "C" void tracker_test_function_nobody_defines();


extern "C" void
process_refs(entry_ref, BMessage*, void*)
{
	tracker_test_function_nobody_defines();
}
