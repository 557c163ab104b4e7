#pragma once

#include <GraphicsDefs.h>
#include <SupportDefs.h>

// A colour of the UI engine: red, green, blue and alpha bytes, passed by value.
// It has the layout of the platform's rgb_color, so the two mix freely.
typedef rgb_color QxColor;

// Set when the library loads.
extern const QxColor QXCOLOR_WHITE;       // 255, 255, 255, 255
extern const QxColor QXCOLOR_BLACK;       // 0, 0, 0, 255
extern const QxColor QXCOLOR_LIGHTGREY;   // 220, 220, 220, 255
extern const QxColor QXCOLOR_TRANSPARENT; // 255, 255, 255, 0

// The colour as a 32-bit pixel 0xAARRGGBB.
constexpr uint32 qx_color_to_pixel(QxColor color)
{
    return (uint32)color.alpha << 24 | (uint32)color.red << 16 | (uint32)color.green << 8 |
           (uint32)color.blue;
}

constexpr QxColor qx_pixel_to_color(uint32 pixel)
{
    return QxColor{(uint8)(pixel >> 16), (uint8)(pixel >> 8), (uint8)pixel, (uint8)(pixel >> 24)};
}
