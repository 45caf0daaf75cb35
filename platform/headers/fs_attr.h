// Information on one attribute of a file.
#ifndef _FS_ATTR_H
#define _FS_ATTR_H

#include <sys/types.h>

#include <SupportDefs.h>

typedef struct attr_info {
	uint32 type;
	off_t size;
} attr_info;

#endif // _FS_ATTR_H
