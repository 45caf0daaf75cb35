// Runs a metadata reader's table (MetadataModule.h) on one input as the
// storage kit would, and checks what the table promises whatever the
// bytes: each attribute handed is one of the reader's names, once, not
// empty, no longer than kMaxMetadataValueLength, without a zero byte and
// well-formed UTF-8, and whatever the reader's own check asks of it; the
// descriptor is left open at the offset it had.
#ifndef FUZZ_METADATA_MODULE_CHECK_H
#define FUZZ_METADATA_MODULE_CHECK_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace BPrivate {
struct MetadataModule;
}

namespace fuzzing {

// What a reader promises of the values of some of its names beyond that:
// called on each attribute handed, once the checks above have passed.
typedef void (*ValueCheck)(const char* name, const char* value, size_t length);

// How the reader is asked: for all its names, or for only those given.
enum class Asking { kAllNames, kTheNamesGiven };

// The input as a file in memory, handed to module->read(), or with
// kTheNamesGiven to module->readNames() asking for names, which must then
// be the only ones handed back.
void CheckMetadataModule(const BPrivate::MetadataModule* module,
	const std::vector<const char*>& names, const uint8_t* data, size_t size,
	ValueCheck checkValue = NULL, Asking asking = Asking::kAllNames);

} // namespace fuzzing

#endif // FUZZ_METADATA_MODULE_CHECK_H
