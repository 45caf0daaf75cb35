#include "MetadataModuleCheck.h"

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <set>
#include <string>

#include "MetadataModule.h"

#include "FuzzCheck.h"

namespace fuzzing {

namespace {

struct Reading {
	const std::vector<const char*>* names;
	ValueCheck checkValue;
	std::set<std::string> seen;
};

void
Store(void* context, const char* name, const char* value, size_t length)
{
	Reading* reading = static_cast<Reading*>(context);
	bool known = false;
	for (const char* expected : *reading->names)
		known = known || strcmp(name, expected) == 0;
	Check(known);
	Check(reading->seen.insert(name).second);
	Check(length > 0 && length <= BPrivate::kMaxMetadataValueLength);
	Check(memchr(value, '\0', length) == NULL);
	Check(IsUtf8(reinterpret_cast<const unsigned char*>(value), length));
	if (reading->checkValue != NULL)
		reading->checkValue(name, value, length);
}

} // namespace

void
CheckMetadataModule(const BPrivate::MetadataModule* module,
	const std::vector<const char*>& names, const uint8_t* data, size_t size,
	ValueCheck checkValue, Asking asking)
{
	Check(module != NULL);
	int fd = memfd_create("input", MFD_CLOEXEC);
	Check(fd >= 0);
	for (size_t done = 0; done < size;) {
		ssize_t written = write(fd, data + done, size - done);
		Check(written > 0);
		done += written;
	}
	const size_t kHeadLength = 4096;
	size_t headLength = size < kHeadLength ? size : kHeadLength;
	// Anywhere but the start: the reader must not rely on the offset.
	const off_t kOffset = size / 2;
	Check(lseek(fd, kOffset, SEEK_SET) == kOffset);

	Reading reading = {&names, checkValue, {}};
	const char* head = reinterpret_cast<const char*>(data);
	if (asking == Asking::kTheNamesGiven) {
		Check(module->readNames != NULL);
		std::vector<const char*> wanted(names);
		wanted.push_back(NULL);
		module->readNames(fd, size, head, headLength, wanted.data(), &Store,
			&reading);
	} else
		module->read(fd, size, head, headLength, &Store, &reading);
	Check(lseek(fd, 0, SEEK_CUR) == kOffset);
	Check(close(fd) == 0);
}

} // namespace fuzzing
