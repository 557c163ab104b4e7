#pragma once

#include <SupportDefs.h>

// One colour of the colour control's menu of named colours.
struct colorname_t
{
    const char* name;
    uint8 red;
    uint8 green;
    uint8 blue;
};

// The 191 named colours, grouped whites, greys, blacks, reds, browns, oranges,
// yellows, greens, cyans, blues and violets, and ended by an entry whose name
// is null. Constant data: any thread may read it.
extern const colorname_t colornames[];

constexpr int32 QX_NAMED_COLOR_COUNT = 191;
