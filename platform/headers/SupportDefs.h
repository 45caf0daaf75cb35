// Basic types of the kits: fixed-width integers, result codes, times and ids.
#ifndef _SUPPORT_DEFS_H
#define _SUPPORT_DEFS_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <Errors.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef volatile int8 vint8;
typedef volatile uint8 vuint8;
typedef volatile int32 vint32;
typedef volatile uint32 vuint32;
typedef volatile int64 vint64;

typedef unsigned char uchar;
typedef unsigned int uint;

// Microseconds: the kits' unit of time.
typedef int64 bigtime_t;
typedef int32 status_t;
typedef uint32 type_code;
typedef uint32 perform_code;

typedef int32 thread_id;
typedef int32 team_id;
typedef int32 sem_id;
typedef int32 port_id;
typedef int32 area_id;
typedef int32 image_id;

#ifndef B_EMPTY_STRING
#	define B_EMPTY_STRING ""
#endif

#ifndef min_c
#	define min_c(a, b) ((a) > (b) ? (b) : (a))
#endif
#ifndef max_c
#	define max_c(a, b) ((a) > (b) ? (a) : (b))
#endif

#ifndef _PRINTFLIKE
#	define _PRINTFLIKE(_format, _args) __attribute__((__format__(__printf__, _format, _args)))
#endif

#endif // _SUPPORT_DEFS_H
