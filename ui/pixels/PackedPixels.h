#pragma once

// Helpers of the pixel kernels for two channels per 32-bit operation.
//
// A pixel 0xAARRGGBB splits into two words of 16-bit lanes: red and blue under
// 0x00FF00FF, and alpha and green under the same mask once shifted down by 8.
// A lane holds a byte times a byte (at most 255 x 255 = 65025 < 65536), or a
// sum of up to 257 bytes, without carrying into its neighbour.

#include <SupportDefs.h>

constexpr uint32 kLaneMask = 0x00FF00FF;
constexpr uint32 kHighLaneMask = 0xFF00FF00;

inline uint32 pixel_alpha(uint32 pixel)
{
    return pixel >> 24;
}

// (f x alpha + g x (255 - alpha)) >> 8 on every byte; alpha is 0-255.
inline uint32 blend_bytes(uint32 f, uint32 g, uint32 alpha)
{
    uint32 beta = 255 - alpha;
    uint32 redBlue = (((f & kLaneMask) * alpha + (g & kLaneMask) * beta) >> 8) & kLaneMask;
    uint32 alphaGreen =
        (((f >> 8) & kLaneMask) * alpha + ((g >> 8) & kLaneMask) * beta) & kHighLaneMask;
    return redBlue | alphaGreen;
}

// (byte x factor) >> 8 on every byte; factor is 0-256.
inline uint32 scale_bytes(uint32 pixel, uint32 factor)
{
    uint32 redBlue = (((pixel & kLaneMask) * factor) >> 8) & kLaneMask;
    uint32 alphaGreen = (((pixel >> 8) & kLaneMask) * factor) & kHighLaneMask;
    return redBlue | alphaGreen;
}

// Lane-wise min(255, a + b) for two words of lanes holding bytes.
inline uint32 add_lanes_saturated(uint32 a, uint32 b)
{
    uint32 sum = a + b;
    // A lane that overflowed has its bit 8 set: 0x100 - 1 fills it with 0xFF.
    sum |= 0x01000100 - ((sum >> 8) & 0x00010001);
    return sum & kLaneMask;
}

// Lane-wise max(0, a - b) for two words of lanes holding bytes.
inline uint32 subtract_lanes_saturated(uint32 a, uint32 b)
{
    // Each lane computes 256 + a - b; bit 8 stays set exactly when a >= b.
    uint32 difference = (a | 0x01000100) - b;
    uint32 keep = (difference >> 8) & 0x00010001;
    return difference & ((keep << 8) - keep);
}

// min(255, a + b) on every byte.
inline uint32 add_bytes_saturated(uint32 a, uint32 b)
{
    return add_lanes_saturated(a & kLaneMask, b & kLaneMask) |
           add_lanes_saturated((a >> 8) & kLaneMask, (b >> 8) & kLaneMask) << 8;
}

// max(0, a - b) on every byte.
inline uint32 subtract_bytes_saturated(uint32 a, uint32 b)
{
    return subtract_lanes_saturated(a & kLaneMask, b & kLaneMask) |
           subtract_lanes_saturated((a >> 8) & kLaneMask, (b >> 8) & kLaneMask) << 8;
}
