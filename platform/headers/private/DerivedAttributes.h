// What the storage kit derives for attribute names a file does not carry as
// extended attributes (see Node.h), for the kit's own tests and tools.
#ifndef _DERIVED_ATTRIBUTES_H
#define _DERIVED_ATTRIBUTES_H

#include <SupportDefs.h>

namespace BPrivate {

// Whether name is one of the names that can have a derived value.
bool IsDerivedAttribute(const char* name);

// How many times, since the process started, a node has examined the
// contents of its file for derived values. Any thread.
uint64 DerivedAttributeParseCount();

} // namespace BPrivate

#endif // _DERIVED_ATTRIBUTES_H
