// One link entry: an attribute to look for, the label of the action it
// offers and the function string that action opens.
//
// A plain record of fixed-width fields, 547 bytes without gaps; the built-in
// default table uses the same layout. Text fields are NUL-terminated byte
// strings (UTF-8); every writer cuts a longer text to the field's limit
// (31, 255, 255 bytes) and terminates it. Records are allocated one by one
// with new and owned by the list that holds them.
#ifndef LINK_STRUCT_H
#define LINK_STRUCT_H

#include <string.h>

#include <String.h>
#include <SupportDefs.h>

struct LinkStruct {
	uint8 inactive;		// 0 active, 1 inactive, 2 deleted (not saved)
	uint8 emode;		// "Via": 0 None, 1 Browser, 2 Edit
	char attName[32];	// attribute name, at most 31 bytes
	char labelStr[256];	// label template, at most 255 bytes
	uint8 replMode;		// "Replace": 0 None, 1 SPACE to PLUS, 2 SPACE to UNDERBAR
	char funkStr[256];	// function string template, at most 255 bytes
} __attribute__((packed));

static_assert(sizeof(LinkStruct) == 547, "LinkStruct is a 547-byte record");

// Longest text each field holds, without its terminator.
static const size_t kAttNameLength = sizeof(LinkStruct::attName) - 1;
static const size_t kLabelStrLength = sizeof(LinkStruct::labelStr) - 1;
static const size_t kFunkStrLength = sizeof(LinkStruct::funkStr) - 1;

// A text field of a record as a string: never read past the field, even
// when the record holds no terminator (a record may come from anywhere).
inline BString
FieldText(const char* field, size_t size)
{
	BString text;
	text.SetTo(field, strnlen(field, size));
	return text;
}

#endif // LINK_STRUCT_H
