#pragma once

// Fixed-width types of the platform layer. The system was written for a
// platform whose long is 32 bits; every such value uses int32 / uint32 here.

#include <cstddef>
#include <cstdint>

#include "Errors.h"

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;
typedef uint32 perform_code;

#ifndef B_PRId32
#include <cinttypes>
#define B_PRId32 PRId32
#define B_PRIu32 PRIu32
#define B_PRIx32 PRIx32
#define B_PRId64 PRId64
#endif

template <typename T> inline T min_c(T a, T b)
{
    return a < b ? a : b;
}
template <typename T> inline T max_c(T a, T b)
{
    return a > b ? a : b;
}
