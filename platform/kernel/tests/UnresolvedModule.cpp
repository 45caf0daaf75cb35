// A private library whose table holds a function that calls a function
// nobody defines, as one built against another version of what it wraps
// would: it must be refused when it is loaded, before its table is handed
// out.
#include <SupportDefs.h>

extern "C" void kernel_test_function_nobody_defines();

namespace {

struct UnresolvedTable {
	uint32 version;
	void (*call)();
};


void
CallTheMissingFunction()
{
	kernel_test_function_nobody_defines();
}


const UnresolvedTable kTable = {1, CallTheMissingFunction};

} // namespace


extern "C" __attribute__((visibility("default"))) const void*
kernel_test_unresolved_module(uint32)
{
	return &kTable;
}
