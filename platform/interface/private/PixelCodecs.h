#pragma once

// Reading and writing single pixels of the byte-addressed colour spaces as
// 0xAARRGGBB words. Internal to the platform library.

#include <GraphicsDefs.h>

namespace BPrivate {

// The colour spaces pixels can be converted between.
inline bool is_convertible_space(color_space space)
{
    switch (space) {
    case B_CMAP8:
    case B_GRAY8:
    case B_RGB24:
    case B_RGB32:
    case B_RGBA32:
        return true;
    default:
        return false;
    }
}

inline uint32 pack_color(rgb_color color)
{
    return uint32(color.alpha) << 24 | uint32(color.red) << 16 | uint32(color.green) << 8 |
           color.blue;
}

// The pixel at source as 0xAARRGGBB. Spaces without alpha read as opaque,
// except the transparent index of B_CMAP8.
inline uint32 read_pixel(const uint8* source, color_space space, const color_map* palette)
{
    switch (space) {
    case B_CMAP8:
        if (*source == B_TRANSPARENT_MAGIC_CMAP8)
            return B_TRANSPARENT_MAGIC_RGBA32;
        return pack_color(palette->color_list[*source]);
    case B_GRAY8:
        return 0xff000000u | uint32(*source) * 0x010101u;
    case B_RGB24:
        return 0xff000000u | uint32(source[2]) << 16 | uint32(source[1]) << 8 | source[0];
    case B_RGB32:
        return 0xff000000u | uint32(source[2]) << 16 | uint32(source[1]) << 8 | source[0];
    case B_RGBA32:
        return uint32(source[3]) << 24 | uint32(source[2]) << 16 | uint32(source[1]) << 8 |
               source[0];
    default:
        return 0;
    }
}

// Writes the 0xAARRGGBB pixel in the given space.
inline void write_pixel(uint8* target, color_space space, uint32 pixel)
{
    uint8 red = uint8(pixel >> 16);
    uint8 green = uint8(pixel >> 8);
    uint8 blue = uint8(pixel);
    switch (space) {
    case B_CMAP8:
        *target = find_system_color_index(rgb_color{red, green, blue, uint8(pixel >> 24)});
        break;
    case B_GRAY8:
        // Rec. 601 luma weights scaled to 256: 77 + 150 + 29.
        *target = uint8((77 * red + 150 * green + 29 * blue) >> 8);
        break;
    case B_RGB24:
        target[0] = blue;
        target[1] = green;
        target[2] = red;
        break;
    case B_RGB32:
    case B_RGBA32:
        target[0] = blue;
        target[1] = green;
        target[2] = red;
        target[3] = uint8(pixel >> 24);
        break;
    default:
        break;
    }
}

} // namespace BPrivate
