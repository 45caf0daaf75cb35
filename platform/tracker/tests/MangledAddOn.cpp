// An add-on whose process_refs() has C++ linkage, as a mistake would give:
// the host must not find it.
#include <Entry.h>
#include <Message.h>

void
process_refs(entry_ref, BMessage*, void*)
{
}
