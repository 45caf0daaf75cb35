// The text of a metadata value as a reader hands it to the kit (see
// MetadataModule.h): up to its first zero byte, without the spaces a format
// pads its fields with, at most kMaxMetadataValueLength bytes cut between
// characters, valid UTF-8 and not empty.
//
// Compiled into each reader's library; stateless.
#ifndef STORAGE_METADATA_TEXT_H
#define STORAGE_METADATA_TEXT_H

#include <string>

#include "MetadataModule.h"

namespace BPrivate {

class MetadataText {
public:
	// Makes text such a value; false, with text unusable, when nothing
	// of it is left or it is no valid UTF-8.
	static bool Clean(std::string* text);

	// Hands name and text, made such a value, to store; nothing when
	// nothing of it is left.
	static void Hand(const char* name, std::string text,
		MetadataModule::AttributeFunction store, void* context);

	// Cuts text to at most length bytes, never inside a character.
	static void CutAtCharacter(std::string* text, size_t length);
};

} // namespace BPrivate

#endif // STORAGE_METADATA_TEXT_H
