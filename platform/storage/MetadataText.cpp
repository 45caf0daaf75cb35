#include "MetadataText.h"

#include <string.h>

#include "MetadataModule.h"
#include "PathUtilities.h"

namespace BPrivate {

namespace {

const char kPadding[] = " \t\r\n";

} // namespace

bool
MetadataText::Clean(std::string* text)
{
	text->resize(strnlen(text->c_str(), text->size()));
	size_t end = text->find_last_not_of(kPadding);
	if (end == std::string::npos)
		return false;
	text->resize(end + 1);
	text->erase(0, text->find_first_not_of(kPadding));
	CutAtCharacter(text, kMaxMetadataValueLength);
	return !text->empty() && IsValidUtf8(*text);
}

void
MetadataText::Hand(const char* name, std::string text,
	MetadataModule::AttributeFunction store, void* context)
{
	if (Clean(&text))
		store(context, name, text.data(), text.size());
}


void
MetadataText::CutAtCharacter(std::string* text, size_t length)
{
	if (text->size() <= length)
		return;
	while (length > 0
		&& (static_cast<unsigned char>((*text)[length]) & 0xC0) == 0x80)
		length--;
	text->resize(length);
}

} // namespace BPrivate
