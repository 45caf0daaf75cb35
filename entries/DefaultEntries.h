// The eight built-in link entries: installed when the entry list file is
// missing, and scanned in place of the list while it is empty.
#ifndef DEFAULT_ENTRIES_H
#define DEFAULT_ENTRIES_H

#include "LinkStruct.h"

extern const LinkStruct KOVsList[8];

#endif // DEFAULT_ENTRIES_H
