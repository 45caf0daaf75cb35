// One line of the entry list file.
//
// Whatever the bytes, the parser stays inside them and, when it accepts the
// line, fills every text field with a terminated string. A record whose text
// fields hold no "]" is written and read back unchanged: the file keeps
// what the user stored.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "EntryLine.h"
#include "FuzzCheck.h"
#include "LinkStruct.h"

namespace {

using fuzzing::Check;

bool
IsTerminated(const char* field, size_t size)
{
	return memchr(field, '\0', size) != NULL;
}


bool
HoldsClosingBracket(const char* field)
{
	return strchr(field, ']') != NULL;
}

} // namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// A copy of exactly the input's size, so that a read past its end is
	// caught by the address checker.
	char* line = new char[size];
	memcpy(line, data, size);

	LinkStruct entry;
	int32 result = ParseEntryLine(line, size, &entry);
	delete[] line;
	Check(result >= 0 && result <= 6);
	if (result != 0)
		return 0;

	Check(IsTerminated(entry.labelStr, sizeof(entry.labelStr)));
	Check(IsTerminated(entry.attName, sizeof(entry.attName)));
	Check(IsTerminated(entry.funkStr, sizeof(entry.funkStr)));

	const std::string stored = FormatEntryLine(entry);
	Check(!stored.empty() && stored.back() == '\n');
	if (HoldsClosingBracket(entry.labelStr)
		|| HoldsClosingBracket(entry.attName)
		|| HoldsClosingBracket(entry.funkStr))
		return 0;

	LinkStruct reread;
	Check(ParseEntryLine(stored.data(), stored.size() - 1, &reread) == 0);
	Check(memcmp(&entry, &reread, sizeof(entry)) == 0);
	return 0;
}
