#include "EntryLine.h"

#include <string.h>

namespace {

const int kFieldCount = 6;

bool
IsAtoiSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'
		|| c == '\r';
}

// Copies the text up to its first NUL byte (looked for only when the text
// may hold one), cut to leave room for the terminator; returns the bytes
// copied. The rest of the field is the caller's.
size_t
CopyFieldText(char* field, size_t fieldSize, const char* text, size_t length,
	bool mayHoldNul)
{
	if (mayHoldNul) {
		const void* nul = memchr(text, '\0', length);
		if (nul != NULL)
			length = static_cast<const char*>(nul) - text;
	}
	if (length > fieldSize - 1)
		length = fieldSize - 1;
	memcpy(field, text, length);
	return length;
}

} // namespace


uint8
ParseNumberField(const char* text, size_t length)
{
	size_t i = 0;
	while (i < length && IsAtoiSpace(text[i]))
		i++;

	bool negative = false;
	if (i < length && (text[i] == '+' || text[i] == '-')) {
		negative = text[i] == '-';
		i++;
	}

	// Unsigned arithmetic wraps, so the low bits stay those of the number
	// however many digits it has.
	uint32 value = 0;
	for (; i < length && text[i] >= '0' && text[i] <= '9'; i++)
		value = value * 10 + uint32(text[i] - '0');

	if (negative)
		value = 0u - value;
	return uint8(value & 0xff);
}


void
CopyTextField(char* field, size_t fieldSize, const char* text, size_t length)
{
	size_t copied = CopyFieldText(field, fieldSize, text, length, true);
	memset(field + copied, 0, fieldSize - copied);
}


int32
ParseEntryLine(const char* line, size_t length, LinkStruct* entry)
{
	const char* end = line + length;
	const char* fieldText[kFieldCount];
	size_t fieldLength[kFieldCount];

	const char* position = line;
	for (int field = 0; field < kFieldCount; field++) {
		const char* open = static_cast<const char*>(
			memchr(position, '[', end - position));
		if (open == NULL)
			return field + 1;
		const char* close = static_cast<const char*>(
			memchr(open + 1, ']', end - open - 1));
		if (close == NULL)
			return field + 1;

		fieldText[field] = open + 1;
		fieldLength[field] = close - open - 1;
		position = close;
	}

	// The record is zeroed whole, so each text needs only its bytes copied;
	// and a line without NUL bytes (nearly every line) needs no search for
	// one in each of its fields.
	const bool mayHoldNul = memchr(line, '\0', position - line) != NULL;
	memset(entry, 0, sizeof(*entry));
	entry->inactive = ParseNumberField(fieldText[0], fieldLength[0]);
	entry->emode = ParseNumberField(fieldText[1], fieldLength[1]);
	CopyFieldText(entry->labelStr, sizeof(entry->labelStr),
		fieldText[2], fieldLength[2], mayHoldNul);
	CopyFieldText(entry->attName, sizeof(entry->attName), fieldText[3],
		fieldLength[3], mayHoldNul);
	entry->replMode = ParseNumberField(fieldText[4], fieldLength[4]);
	CopyFieldText(entry->funkStr, sizeof(entry->funkStr), fieldText[5],
		fieldLength[5], mayHoldNul);
	return 0;
}


std::string
FormatEntryLine(const LinkStruct& entry)
{
	// A record that lost its terminator is still written within its limits.
	std::string line;
	line.reserve(600);
	line += '[';
	line += std::to_string(entry.inactive);
	line += "],[";
	line += std::to_string(entry.emode);
	line += "],[";
	line.append(entry.labelStr, strnlen(entry.labelStr, kLabelStrLength));
	line += "],[";
	line.append(entry.attName, strnlen(entry.attName, kAttNameLength));
	line += "],[";
	line += std::to_string(entry.replMode);
	line += "],[";
	line.append(entry.funkStr, strnlen(entry.funkStr, kFunkStrLength));
	line += "] \n";
	return line;
}
