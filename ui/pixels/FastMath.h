#pragma once

// Lookup tables for square roots and cosines, for the per-cell loops of the
// clay shading, the clay primitives and the shape editors.
//
// Several libraries carry their own copy of this module and fill their own
// tables when they load. The copy in the framework library is exported and is
// the one the deformation core binds to; every other copy is compiled with
// FM_PRIVATE_COPY, which keeps its symbols inside its own library so that two
// copies never share, refill or free each other's tables.
//
// The tables are written once, at load, and read without locking afterwards.

#include <cstdint>
#include <cstring>

#ifdef FM_PRIVATE_COPY
#define FM_EXPORT __attribute__((visibility("hidden")))
#else
#define FM_EXPORT __attribute__((visibility("default")))
#endif

// 3072 entries sqrt(1 + i/1024) and 1/sqrt(1 + i/1024): the interval [1, 4).
#define FM_ROOT_TABLE_SIZE 3072
// 2048 entries cos(i·pi/1024): one full period.
#define FM_COS_PI_TABLE_SIZE 2048

FM_EXPORT void FM_init();
FM_EXPORT void FM_cleanup();
FM_EXPORT const float* FM_GET_ROOT_TABLE();
FM_EXPORT const float* FM_GET_RECIPROCAL_ROOT_TABLE();
FM_EXPORT const float* FM_GET_COS_PI_TABLE();

// sqrt(x) to a resolution of 1/128, for 0 <= x < 262144.
FM_EXPORT float fsqrt(float x);
// floor(sqrt(n)).
FM_EXPORT uint32_t fsqrti(uint32_t n);

// Splits a finite non-negative float into the table index of its significand
// (10 bits for an even exponent, 11 for an odd one) and half its exponent.
inline void fm_split(float v, int32_t* index, int32_t* k)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int32_t e = (int32_t)((bits >> 23) & 0xFF);
    uint32_t m = (bits & 0x7FFFFF) | 0x800000;
    if (((e - 127) & 1) == 0) {
        *k = (e - 127) / 2;
        *index = (int32_t)(m >> 13) - 1024;
    } else {
        *k = (e - 128) / 2;
        *index = (int32_t)(m >> 12) - 1024;
    }
}

// Multiplies a positive table entry by 2^k through its exponent field.
inline float fm_scale(float entry, int32_t k)
{
    uint32_t bits;
    std::memcpy(&bits, &entry, sizeof bits);
    bits = (bits + ((uint32_t)k << 23)) & 0x7FFFFFFF;
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// The table square root of a finite, non-negative v; rootTable comes from
// FM_GET_ROOT_TABLE(), fetched once per routine.
inline float tsqrt(const float* rootTable, float v)
{
    int32_t index, k;
    fm_split(v, &index, &k);
    return fm_scale(rootTable[index], k);
}

// The table reciprocal square root of a finite, positive v.
inline float trsqrt(const float* reciprocalRootTable, float v)
{
    int32_t index, k;
    fm_split(v, &index, &k);
    return fm_scale(reciprocalRootTable[index], -k);
}
