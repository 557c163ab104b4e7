#pragma once

#include <SupportDefs.h>

// The big-endian 32-bit integers of the documents' packed fields.
inline void put_big_uint32(uint8* at, uint32 value)
{
    at[0] = (uint8)(value >> 24);
    at[1] = (uint8)(value >> 16);
    at[2] = (uint8)(value >> 8);
    at[3] = (uint8)value;
}

inline uint32 get_big_uint32(const uint8* at)
{
    return (uint32)at[0] << 24 | (uint32)at[1] << 16 | (uint32)at[2] << 8 | (uint32)at[3];
}
