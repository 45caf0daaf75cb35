// The home and settings folder of one fuzzing process.
//
// Fuzz targets run millions of inputs in one process: the folder is set up
// once, on the first call (from LLVMFuzzerInitialize, before any thread that
// reads the environment starts), lives until the process exits, and is
// removed then. Used by the fuzzing thread only.
#ifndef FUZZ_FUZZ_HOME_H
#define FUZZ_FUZZ_HOME_H

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace fuzzing {

class FuzzHome {
public:
	// The process's home; created on first use.
	static FuzzHome& Default();

	std::string ConfigHome() const;
	// A folder for the target's own files, outside the settings folder.
	std::string Scratch() const;

	// Replaces the file at path with the input bytes; false on failure.
	static bool WriteInput(const std::string& path, const uint8_t* data,
		size_t size);

private:
	FuzzHome();
};

} // namespace fuzzing

#endif // FUZZ_FUZZ_HOME_H
