#pragma once

// What a style name says about weight, slant and width, and the style names
// and face bits that go with them. Pure text work, no font engine.

#include <SupportDefs.h>

namespace BPrivate {

struct StyleTraits
{
    int32 weight; // 100 (thin) .. 900 (black), 400 regular, 700 bold
    bool italic;
    bool condensed;
};

// "Bold Oblique" is weight 700, italic; unknown words leave weight 400.
StyleTraits traits_from_style_name(const char* style);

// The face bits of a style: B_BOLD_FACE from weight 600, B_HEAVY_FACE from
// 800, B_LIGHT_FACE up to 300, B_ITALIC_FACE, B_CONDENSED_FACE, and
// B_REGULAR_FACE when none of the weight or slant bits is set.
uint16 face_from_traits(const StyleTraits& traits);

// A style name for face bits, such as "Bold Italic" or "Regular"; writes at
// most size bytes including the terminating zero.
void style_name_for_face(uint16 face, char* style, size_t size);

} // namespace BPrivate
