#pragma once

#include <SupportDefs.h>

// Pixel formats. The 32-bit ones hold blue, green, red and a fourth byte in
// memory order, so on a little-endian machine a pixel reads as 0xAARRGGBB.
enum color_space : uint32
{
    B_NO_COLOR_SPACE = 0x0000,
    B_RGB32 = 0x0008,
    B_RGBA32 = 0x2008,
    B_RGB24 = 0x0003,
    B_RGB16 = 0x0005,
    B_RGB15 = 0x0010,
    B_RGBA15 = 0x2010,
    B_CMAP8 = 0x0004,
    B_GRAY8 = 0x0002,
    B_GRAY1 = 0x0001,
};

struct rgb_color
{
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;

    bool operator==(const rgb_color& other) const
    {
        return red == other.red && green == other.green && blue == other.blue &&
               alpha == other.alpha;
    }
    bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

inline rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
    return rgb_color{red, green, blue, alpha};
}

// The 256-entry system palette through which B_CMAP8 data becomes colour.
struct color_map
{
    int32 id;
    rgb_color color_list[256];
    uint8 inversion_map[256];
    uint8 index_map[32768];
};

// The palette is built once, on first use, and never changes; the pointer
// stays valid for the life of the process and may be read from any thread.
//
// Layout of the palette (our own):
//   0 ..  31  a grey ramp from black to white, grey i = round(i * 255 / 31);
//  32 .. 247  a 6 x 6 x 6 colour cube with the levels 0, 51, 102, 153, 204, 255,
//             index 32 + 36 * red level + 6 * green level + blue level;
// 248 .. 254  tones the user interface uses that the cube lacks: (220, 220, 220),
//             (226, 208, 190), (255, 203, 0), (128, 128, 128), (192, 192, 192),
//             (255, 128, 0), (0, 128, 255);
//       255   B_TRANSPARENT_MAGIC_CMAP8, whose colour is B_TRANSPARENT_COLOR.
// Every entry but the transparent one is opaque. index_map holds, for each
// colour with five bits a channel (red << 10 | green << 5 | blue), the nearest
// opaque entry; inversion_map the nearest opaque entry to each entry's
// inverse (the transparent entry inverts to itself).
const color_map* system_colors();

// The opaque entry of the system palette nearest to the colour (squared
// distance over the full eight bits a channel; the lowest index on a tie).
// Colours with alpha below 128 give B_TRANSPARENT_MAGIC_CMAP8. For tools
// that author B_CMAP8 icons and for conversions into B_CMAP8.
uint8 find_system_color_index(rgb_color color);

// Bytes per pixel of a colour space, 0 for the ones below a byte and for
// unknown ones.
size_t bytes_per_pixel(color_space space);

// Identifies a screen; there is one, the main screen.
struct screen_id
{
    int32 id;
};

extern const screen_id B_MAIN_SCREEN_ID;

enum drawing_mode : uint32
{
    B_OP_COPY,
    B_OP_OVER,
    B_OP_ERASE,
    B_OP_INVERT,
    B_OP_ADD,
    B_OP_SUBTRACT,
    B_OP_BLEND,
    B_OP_MIN,
    B_OP_MAX,
    B_OP_SELECT,
    B_OP_ALPHA,
};

struct pattern
{
    uint8 data[8];
};

extern const pattern B_SOLID_HIGH;
extern const pattern B_SOLID_LOW;
extern const pattern B_MIXED_COLORS;

// The colour that stands for "no pixel here": a B_CMAP8 pixel of
// B_TRANSPARENT_MAGIC_CMAP8 (255) becomes B_TRANSPARENT_MAGIC_RGBA32
// (0x00777477: red 0x77, green 0x74, blue 0x77, alpha 0) in 32-bit spaces.
extern const rgb_color B_TRANSPARENT_COLOR;
extern const uint8 B_TRANSPARENT_MAGIC_CMAP8;
extern const uint32 B_TRANSPARENT_MAGIC_RGBA32;
