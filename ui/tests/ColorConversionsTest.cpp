/*
 * Compares the conversions between RGB and the HSV and HLS byte triples, and the named colour
 * constants, with exact expected bytes. Most tests run a table of cases through a conversion that
 * writes its result through three pointers into a Triple, so one comparison covers the three
 * channels and a failure prints whole triples. Loops then take every grey and a coarse grid of
 * inputs through both models.
 */
#include <gtest/gtest.h>

#include "color/ColorConversions.h"
#include "color/QxColor.h"

namespace {

// The members follow the argument order of the conversion in use, so for HLS b is the lightness
// and c the saturation.
struct Triple
{
    uint8 a, b, c;
    bool operator==(const Triple&) const = default;
};

// The casts matter, as a uint8 would be streamed as a character and not as a number.
std::ostream& operator<<(std::ostream& out, const Triple& t)
{
    return out << "(" << (int)t.a << ", " << (int)t.b << ", " << (int)t.c << ")";
}

struct ConversionCase
{
    Triple in;
    Triple out;
};

// Results are cut off, not rounded: in the last row p is 0.1953 x 255 = 49.8 and is expected as
// 49. Hue runs over 255 steps, so 255 is the same red as 0.
const ConversionCase kHsvToRgb[] = {
    {{0, 0, 200}, {200, 200, 200}},
    {{0, 255, 255}, {255, 0, 0}},
    {{85, 255, 255}, {0, 255, 0}},
    {{170, 255, 255}, {0, 0, 255}},
    {{255, 255, 255}, {255, 0, 0}},
    {{21, 255, 255}, {255, 126, 0}},
    // H6 = 3.53, i = 3: (p, q, V) with p = V (1 - S) = 0.195 and
    // q = V (1 - S x 0.53) = 0.288 (V = 0.392, S = 0.502).
    {{150, 128, 100}, {49, 73, 100}},
};

// Hue is cut off too: (255, 128, 0) gives 42.5 x 128 / 255 = 21.3, so 21. Greys have no hue and
// black no saturation either, and both are expected as 0.
const ConversionCase kRgbToHsv[] = {
    {{255, 0, 0}, {0, 255, 255}},
    {{0, 255, 0}, {85, 255, 255}},
    {{0, 0, 255}, {170, 255, 255}},
    {{255, 0, 255}, {212, 255, 255}}, // red wins the tie; -42.5 wraps to 212.5
    {{255, 128, 0}, {21, 255, 255}},
    {{128, 128, 128}, {0, 0, 128}},
    {{0, 0, 0}, {0, 0, 0}},
};

const ConversionCase kRgbToHls[] = {
    {{255, 0, 0}, {0, 127, 255}},
    // l = 191.5 >= 128: s = 127 x 255 / (511 - 255 - 128) = 253.
    {{255, 128, 128}, {0, 191, 253}},
    {{0, 0, 255}, {170, 127, 255}},
};

TEST(ColorConversionsTest, HsvToRgb)
{
    for (const ConversionCase& c : kHsvToRgb) {
        Triple out{};
        HSVtoRGB(c.in.a, c.in.b, c.in.c, &out.a, &out.b, &out.c);
        EXPECT_EQ(out, c.out) << "HSV " << c.in;
    }
}

TEST(ColorConversionsTest, RgbToHsv)
{
    for (const ConversionCase& c : kRgbToHsv) {
        Triple out{};
        RGBtoHSV(c.in.a, c.in.b, c.in.c, &out.a, &out.b, &out.c);
        EXPECT_EQ(out, c.out) << "RGB " << c.in;
    }
}

TEST(ColorConversionsTest, RgbToHls)
{
    for (const ConversionCase& c : kRgbToHls) {
        Triple out{};
        RGBtoHLS(c.in.a, c.in.b, c.in.c, &out.a, &out.b, &out.c);
        EXPECT_EQ(out, c.out) << "RGB " << c.in;
    }
}

TEST(ColorConversionsTest, GreysInBothModels)
{
    // The counter is an int because a uint8 would wrap from 255 to 0 and never end the loop.
    for (int grey = 0; grey < 256; grey++) {
        // Starts at ones so that the expected zeros for hue and saturation must really have been
        // written.
        Triple hls{1, 1, 1};
        RGBtoHLS(grey, grey, grey, &hls.a, &hls.b, &hls.c);
        EXPECT_EQ(hls, (Triple{0, (uint8)grey, 0}));
        Triple rgb{};
        // With saturation 0 the hue, here 77, must have no influence on the result.
        HLStoRGB(77, grey, 0, &rgb.a, &rgb.b, &rgb.c);
        EXPECT_EQ(rgb, (Triple{(uint8)grey, (uint8)grey, (uint8)grey}));
        HSVtoRGB(200, 0, grey, &rgb.a, &rgb.b, &rgb.c);
        EXPECT_EQ(rgb, (Triple{(uint8)grey, (uint8)grey, (uint8)grey}));
    }
}

TEST(ColorConversionsTest, HlsToRgbRamps)
{
    // Full saturation at lightness 128: m2 = (128 + 255 - 128) / 255 = 1 and
    // m1 = 128 / 127.5 - 1 = 1/255, one level.
    Triple rgb{};
    HLStoRGB(0, 128, 255, &rgb.a, &rgb.b, &rgb.c);
    EXPECT_EQ(rgb, (Triple{255, 1, 1}));
    HLStoRGB(85, 128, 255, &rgb.a, &rgb.b, &rgb.c);
    EXPECT_EQ(rgb, (Triple{1, 255, 1}));
    // The ramp: hue 21.25 of 42.5 is halfway from m1 to m2.
    EXPECT_EQ(HLSValue(0.0f, 1.0f, 21.25f), 127);
    EXPECT_EQ(HLSValue(0.2f, 0.8f, 300.0f), HLSValue(0.2f, 0.8f, 45.0f)) << "hues wrap";
    EXPECT_EQ(HLSValue(0.2f, 0.8f, -10.0f), HLSValue(0.2f, 0.8f, 245.0f));
    EXPECT_EQ(HLSValue(0.2f, 0.8f, 200.0f), 51) << "m1 past 170";
}

// The ramp's m2 - m1 is taken in double: the float difference lands just
// under a whole level for these (for example hue 11 at lightness 170, full
// saturation: m2 = 1, m1 = 1/3, green (1/3 + 2/3 x 11 / 42.5) x 255 = 129).
TEST(ColorConversionsTest, HlsRampDifferenceInDouble)
{
    struct Case
    {
        Triple hls, rgb;
    } cases[] = {
        {{5, 187, 255}, {255, 135, 119}}, {{11, 170, 255}, {255, 129, 85}},
        {{10, 85, 102}, {119, 67, 51}},   {{10, 170, 238}, {249, 128, 90}},
        {{15, 51, 221}, {95, 38, 6}},
    };
    // In the last case green is 6.8 + 88.4 x 15 / 42.5 = 38.0 levels, so the smallest error
    // downwards would be cut off to 37.
    for (const Case& c : cases) {
        Triple rgb{};
        HLStoRGB(c.hls.a, c.hls.b, c.hls.c, &rgb.a, &rgb.b, &rgb.c);
        EXPECT_EQ(rgb, c.rgb) << int(c.hls.a) << " " << int(c.hls.b) << " " << int(c.hls.c);
    }
}

// Steps of 5 and 15 both divide 255, so the grid includes 0 and 255 for each component.
TEST(ColorConversionsTest, EveryInputConverts)
{
    // No input fails; HSV round trips of saturated colours keep the value.
    for (int h = 0; h < 256; h += 5) {
        for (int s = 0; s < 256; s += 15) {
            for (int v = 0; v < 256; v += 15) {
                Triple rgb{}, hsv{};
                HSVtoRGB(h, s, v, &rgb.a, &rgb.b, &rgb.c);
                RGBtoHSV(rgb.a, rgb.b, rgb.c, &hsv.a, &hsv.b, &hsv.c);
                // V is the largest channel, so only the cut-off on the way there and back can move
                // it, by one level at most.
                ASSERT_NEAR(hsv.c, v, 1) << h << " " << s << " " << v;
                HLStoRGB(h, s, v, &rgb.a, &rgb.b, &rgb.c);
                RGBtoHLS(rgb.a, rgb.b, rgb.c, &hsv.a, &hsv.b, &hsv.c);
            }
        }
    }
}

TEST(ColorConstantsTest, NamedColours)
{
    EXPECT_EQ(QXCOLOR_WHITE, (QxColor{255, 255, 255, 255}));
    EXPECT_EQ(QXCOLOR_BLACK, (QxColor{0, 0, 0, 255}));
    EXPECT_EQ(QXCOLOR_LIGHTGREY, (QxColor{220, 220, 220, 255}));
    EXPECT_EQ(QXCOLOR_TRANSPARENT, (QxColor{255, 255, 255, 0}));
    // 220 is 0xDC, and the alpha of 255 goes into the top byte.
    EXPECT_EQ(qx_color_to_pixel(QXCOLOR_LIGHTGREY), 0xFFDCDCDCu);
}

} // namespace
