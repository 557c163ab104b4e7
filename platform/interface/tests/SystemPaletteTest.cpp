/*
 * Checks the 8-bit system palette and the tables built from it. The expected nearest colour is
 * found by searching the whole palette by squared distance, and the ready-made index map is
 * compared with that search. The palette is obtained anew in each test but is one shared object
 * that the tests only read. The last test covers the size of a pixel in each colour space.
 */
#include <gtest/gtest.h>

#include <GraphicsDefs.h>

namespace {

// Squared distance is enough because results are only compared. The channels widen to int before
// subtracting, so 0 - 255 gives -255 and does not wrap around.
int32 distance(rgb_color a, int32 red, int32 green, int32 blue)
{
    return (a.red - red) * (a.red - red) + (a.green - green) * (a.green - green) +
           (a.blue - blue) * (a.blue - blue);
}

// The loop stops before index 255, the transparent entry, which must not count as a match for a
// real colour.
int32 nearest_distance(const color_map* palette, int32 red, int32 green, int32 blue)
{
    int32 best = INT32_MAX;
    for (int32 i = 0; i < 255; i++)
        best = std::min(best, distance(palette->color_list[i], red, green, blue));
    return best;
}

TEST(SystemPaletteTest, LayoutOfRampCubeAndTransparentIndex)
{
    const color_map* palette = system_colors();
    ASSERT_EQ(palette, system_colors());
    EXPECT_EQ(palette->color_list[0], make_color(0, 0, 0));
    EXPECT_EQ(palette->color_list[31], make_color(255, 255, 255));
    // The cube starts at 32, and a colour sits at 32 + 36 * red + 6 * green + blue with levels
    // from 0 to 5. Full red is therefore 212.
    EXPECT_EQ(palette->color_list[32 + 36 * 5], make_color(255, 0, 0));
    EXPECT_EQ(palette->color_list[32 + 6 * 5], make_color(0, 255, 0));
    EXPECT_EQ(palette->color_list[32 + 5], make_color(0, 0, 255));
    // Levels are 51 apart, so levels 2, 3 and 4 give 102, 153 and 204, found at index 126.
    EXPECT_EQ(palette->color_list[32 + 36 * 2 + 6 * 3 + 4], make_color(102, 153, 204));
    EXPECT_EQ(palette->color_list[248], make_color(220, 220, 220));
    EXPECT_EQ(palette->color_list[B_TRANSPARENT_MAGIC_CMAP8], B_TRANSPARENT_COLOR);
    for (int32 i = 0; i < 255; i++)
        EXPECT_EQ(palette->color_list[i].alpha, 255) << i;
    // The grey ramp rises.
    for (int32 i = 1; i < 32; i++)
        EXPECT_GT(palette->color_list[i].red, palette->color_list[i - 1].red);
}

TEST(SystemPaletteTest, NearestIndexRoundTrip)
{
    const color_map* palette = system_colors();
    for (int32 i = 0; i < 255; i++) {
        rgb_color color = palette->color_list[i];
        uint8 index = find_system_color_index(color);
        // Colours are compared, not indices, because a colour may occur twice and the lookup then
        // gives the earlier entry.
        EXPECT_EQ(palette->color_list[index], color) << i;
        EXPECT_LE(index, i) << "the lowest index wins a tie";
    }
    EXPECT_EQ(find_system_color_index(make_color(10, 20, 30, 0)), B_TRANSPARENT_MAGIC_CMAP8);
    // The limit lies between 127 and 128: alpha below 128 counts as transparent whatever the
    // colour.
    EXPECT_EQ(find_system_color_index(make_color(10, 20, 30, 127)), B_TRANSPARENT_MAGIC_CMAP8);
    EXPECT_NE(find_system_color_index(make_color(10, 20, 30, 128)), B_TRANSPARENT_MAGIC_CMAP8);
    // Between two cube levels, close to the upper one.
    EXPECT_EQ(palette->color_list[find_system_color_index(make_color(250, 3, 49))],
              make_color(255, 0, 51));
}

TEST(SystemPaletteTest, IndexMapHoldsTheNearestEntry)
{
    const color_map* palette = system_colors();
    for (int32 key = 0; key < 32768; key++) {
        int32 red = (key >> 10) & 31, green = (key >> 5) & 31, blue = key & 31;
        // Widens 5 bits to 8 by repeating the top bits below, so that 31 becomes 248 + 7 = 255 and
        // 16 becomes 128 + 4 = 132.
        red = red << 3 | red >> 2;
        green = green << 3 | green >> 2;
        blue = blue << 3 | blue >> 2;
        uint8 index = palette->index_map[key];
        ASSERT_NE(index, B_TRANSPARENT_MAGIC_CMAP8);
        // Comparing distances accepts either entry when two are equally near. The ASSERT form
        // stops at the first wrong key instead of reporting up to 32768 of them.
        ASSERT_EQ(distance(palette->color_list[index], red, green, blue),
                  nearest_distance(palette, red, green, blue))
            << "key " << key;
    }
}

TEST(SystemPaletteTest, InversionMap)
{
    const color_map* palette = system_colors();
    EXPECT_EQ(palette->color_list[palette->inversion_map[0]], make_color(255, 255, 255));
    EXPECT_EQ(palette->color_list[palette->inversion_map[31]], make_color(0, 0, 0));
    EXPECT_EQ(palette->color_list[palette->inversion_map[32 + 36 * 5]], make_color(0, 255, 255));
    // The transparent index has no opposite and maps to itself.
    EXPECT_EQ(palette->inversion_map[B_TRANSPARENT_MAGIC_CMAP8], B_TRANSPARENT_MAGIC_CMAP8);
}

TEST(SystemPaletteTest, BytesPerPixel)
{
    // The size is 0 both for formats that pack several pixels into a byte and for values that name
    // no known space.
    struct Case
    {
        color_space space;
        size_t bytes;
    } cases[] = {{B_RGB32, 4},
                 {B_RGBA32, 4},
                 {B_RGB24, 3},
                 {B_RGB16, 2},
                 {B_RGB15, 2},
                 {B_RGBA15, 2},
                 {B_CMAP8, 1},
                 {B_GRAY8, 1},
                 {B_GRAY1, 0},
                 {B_NO_COLOR_SPACE, 0},
                 {color_space(0x7777), 0}};
    for (const Case& test : cases)
        EXPECT_EQ(bytes_per_pixel(test.space), test.bytes) << test.space;
}

} // namespace
