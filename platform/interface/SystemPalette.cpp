/*
 * Builds the 256-entry system palette and maps true colours to it. The first call to
 * system_colors() fills one shared map, which is then handed out read-only. Colours come first,
 * because the inversion and 15-bit lookup tables are both found by searching them for the nearest
 * match.
 */
#include <mutex>

#include "GraphicsDefs.h"

namespace {

constexpr int32 kGreyCount = 32;
constexpr int32 kCubeStart = kGreyCount;
constexpr int32 kCubeLevels = 6;
// The ramp takes 0 to 31 and the 6 * 6 * 6 cube 32 to 247, so the extras start at 248.
constexpr int32 kExtraStart = kCubeStart + kCubeLevels * kCubeLevels * kCubeLevels;

// Tones the user interface draws with that neither the ramp nor the cube
// holds: its light grey, the editors' title colour, a highlight yellow, and
// a few in-between values icons need for anti-aliased edges.
const rgb_color kExtraColors[] = {
    {220, 220, 220, 255}, {226, 208, 190, 255}, {255, 203, 0, 255}, {128, 128, 128, 255},
    {192, 192, 192, 255}, {255, 128, 0, 255},   {0, 128, 255, 255},
};
// Entries must end exactly below 255, the index kept for transparency; adding or removing an extra
// colour breaks the build here.
static_assert(kExtraStart + int32(sizeof(kExtraColors) / sizeof(kExtraColors[0])) == 255);

int32 squared_distance(const rgb_color& a, int32 red, int32 green, int32 blue)
{
    int32 dr = int32(a.red) - red;
    int32 dg = int32(a.green) - green;
    int32 db = int32(a.blue) - blue;
    return dr * dr + dg * dg + db * db;
}

uint8 nearest_opaque(const rgb_color* colors, int32 red, int32 green, int32 blue)
{
    int32 best = 0;
    int32 bestDistance = squared_distance(colors[0], red, green, blue);
    // Stops before the transparent entry, and early on an exact match. Ties keep the lower index,
    // so black gives 0 from the ramp, not 32 from the cube.
    for (int32 i = 1; i < 255 && bestDistance > 0; i++) {
        int32 distance = squared_distance(colors[i], red, green, blue);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return uint8(best);
}

void build_palette(color_map* map)
{
    map->id = 0;
    rgb_color* colors = map->color_list;
    for (int32 i = 0; i < kGreyCount; i++) {
        // Adding half the divisor rounds to nearest: step 1 gives 270 / 31 = 8, and step 31 gives
        // 255.
        uint8 value = uint8((i * 255 + (kGreyCount - 1) / 2) / (kGreyCount - 1));
        colors[i] = {value, value, value, 255};
    }
    for (int32 r = 0; r < kCubeLevels; r++)
        for (int32 g = 0; g < kCubeLevels; g++)
            for (int32 b = 0; b < kCubeLevels; b++)
                colors[kCubeStart + 36 * r + 6 * g + b] = {uint8(51 * r), uint8(51 * g),
                                                           uint8(51 * b), 255};
    for (size_t i = 0; i < sizeof(kExtraColors) / sizeof(kExtraColors[0]); i++)
        colors[kExtraStart + i] = kExtraColors[i];
    colors[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_COLOR;

    for (int32 i = 0; i < 255; i++)
        map->inversion_map[i] = nearest_opaque(colors, 255 - colors[i].red, 255 - colors[i].green,
                                               255 - colors[i].blue);
    // Transparency has no inverse, so it maps to itself.
    map->inversion_map[B_TRANSPARENT_MAGIC_CMAP8] = B_TRANSPARENT_MAGIC_CMAP8;

    // Five bits a channel, widened to eight by repeating the top bits so that
    // 31 maps to 255.
    for (int32 index = 0; index < 32768; index++) {
        // The index holds red in its top five bits, then green, then blue. A channel of 16 widens
        // to 128 | 4 = 132.
        int32 red = (index >> 10) & 31;
        int32 green = (index >> 5) & 31;
        int32 blue = index & 31;
        map->index_map[index] =
            nearest_opaque(colors, (red << 3) | (red >> 2), (green << 3) | (green >> 2),
                           (blue << 3) | (blue >> 2));
    }
}

} // namespace

const color_map* system_colors()
{
    static color_map map;
    static std::once_flag built;
    // Threads that arrive during the first build wait here until the map is complete.
    std::call_once(built, [] { build_palette(&map); });
    return &map;
}

uint8 find_system_color_index(rgb_color color)
{
    // The palette has no partial transparency, so alpha is cut at the halfway point.
    if (color.alpha < 128)
        return B_TRANSPARENT_MAGIC_CMAP8;
    // Searches with all eight bits per channel, which is finer than index_map but scans the
    // palette on each call.
    return nearest_opaque(system_colors()->color_list, color.red, color.green, color.blue);
}
