// The image scaler: the sizes both forms make, the packed bilinear blend
// against a plain per-byte reference, worked values of its weights, and the
// clamping of its corners.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>

#include "canvas/DDTovoBitmapView.h"
#include "conversion/ScaleBitmap.h"

namespace {

// The scaler written plainly, one byte at a time, for comparison.
void reference_magnify(const uint32* source, int32 sourceStride, int32 sourceWidth,
                       int32 sourceHeight, uint32* destination, int32 destinationStride,
                       int32 destinationWidth, int32 destinationHeight, Vector2D a, Vector2D b,
                       Vector2D c, Vector2D d)
{
    // Clamps first and truncates afterwards, so the result is a valid index: with a size of 6, -5
    // gives 0 and 9.5 gives 5.
    auto clampTo = [](float v, int32 size) {
        return (int32)std::min(std::max(v, 0.0f), (float)(size - 1));
    };
    // The source rectangle runs from a to b and the destination from c to d, with both corners
    // included.
    int32 sl = clampTo(a.x, sourceWidth), st = clampTo(a.y, sourceHeight);
    int32 sr = clampTo(b.x, sourceWidth), sb = clampTo(b.y, sourceHeight);
    int32 dl = clampTo(c.x, destinationWidth), dt = clampTo(c.y, destinationHeight);
    int32 dr = clampTo(d.x, destinationWidth), db = clampTo(d.y, destinationHeight);
    int32 n = db - dt + 1, m = dr - dl + 1;
    // Leaves before the divisions below, which need at least one destination row and column.
    if (n < 1 || m < 1 || sr < sl || sb < st)
        return;
    // Source pixels per destination pixel in 1/256: two pixels spread over four give 512 / 4 =
    // 128, half a pixel a step. The division rounds down, so the last position stays inside the
    // source rectangle.
    int32 yStep = (sb - st + 1) * 256 / n, xStep = (sr - sl + 1) * 256 / m;
    auto byteOf = [](uint32 p, int k) { return (p >> (8 * k)) & 0xFF; };
    for (int32 row = 0; row < n; row++) {
        int32 y = row * yStep;
        // The high bits select the row, and the row below it is the partner in the blend. The last
        // row is its own partner, so nothing outside the rectangle is read.
        int32 ra = st + (y >> 8), rb = ra < sb ? ra + 1 : ra;
        uint32 fy = y & 0xFF;
        for (int32 column = 0; column < m; column++) {
            int32 x = column * xStep;
            int32 ca = sl + (x >> 8), cb = ca < sr ? ca + 1 : ca;
            uint32 fx = x & 0xFF;
            uint32 out = 0;
            for (int k = 0; k < 4; k++) {
                // Blends vertically in the left and right columns first, then horizontally,
                // dropping the low bits each time. The packed version is compared for equality, so
                // the order and both roundings are part of the result.
                uint32 left = (byteOf(source[rb * sourceStride + ca], k) * fy +
                               byteOf(source[ra * sourceStride + ca], k) * (255 - fy)) >>
                              8;
                uint32 right = (byteOf(source[rb * sourceStride + cb], k) * fy +
                                byteOf(source[ra * sourceStride + cb], k) * (255 - fy)) >>
                               8;
                // The weights add up to 255 but the shift divides by 256, so 255 becomes 254 and
                // then 253. A channel cannot spill into the next one.
                out |= ((right * fx + left * (255 - fx)) >> 8) << (8 * k);
            }
            destination[(dt + row) * destinationStride + dl + column] = out;
        }
    }
}

// The same seed gives the same pixels on each run, so a mismatch can be reproduced. All four bytes
// are random, the top one included.
std::unique_ptr<BBitmap> random_bitmap(int32 width, int32 height, uint32 seed)
{
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_RGB32);
    std::mt19937 random(seed);
    uint32* bits = (uint32*)bitmap->Bits();
    for (int32 i = 0; i < bitmap->BitsLength() / 4; i++)
        bits[i] = random();
    return bitmap;
}

} // namespace

TEST(ScaleBitmap, SizesFollowTheBoundsAndTruncate)
{
    // The scale applies to the right and bottom bounds, not to the pixel counts, and the result is
    // cut to a whole number. 256 pixels at 50 % give 255 x 0.5 = 127.5, so 127; 10 pixels at 200 %
    // give 9 x 2 = 18, which is 19 pixels.
    struct Case
    {
        int32 width, height;
        float percent;
        BRect expected;
    } cases[] = {
        {256, 256, 100, BRect(0, 0, 255, 255)}, {256, 256, 50, BRect(0, 0, 127, 127)},
        {100, 80, 33.3f, BRect(0, 0, 32, 26)},  {256, 256, 1, BRect(0, 0, 2, 2)},
        {10, 5, 200, BRect(0, 0, 18, 8)},       {1, 1, 500, BRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        auto source = random_bitmap(c.width, c.height, 1);
        // The caller owns the returned bitmap.
        std::unique_ptr<BBitmap> scaled(ScaleBitmap(source.get(), c.percent, 0));
        ASSERT_NE(scaled, nullptr) << c.width << " at " << c.percent;
        EXPECT_EQ(scaled->Bounds(), c.expected) << c.width << " at " << c.percent;
        EXPECT_EQ(scaled->ColorSpace(), B_RGBA32);
    }
    auto source = random_bitmap(100, 80, 2);
    // This form takes the new right and bottom bounds directly and truncates them too, so the
    // result is 50 x 21 pixels.
    std::unique_ptr<BBitmap> sized(ScaleBitmap(source.get(), 49.7f, 20.2f, 1));
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->Bounds(), BRect(0, 0, 49, 20));
}

TEST(ScaleBitmap, RefusesWhatItCannotScale)
{
    auto source = random_bitmap(10, 10, 3);
    // One byte a pixel, where the blend works on packed 32-bit pixels.
    BBitmap palette(BRect(0, 0, 9, 9), B_CMAP8);
    EXPECT_EQ(ScaleBitmap(nullptr, 50, 0), nullptr);
    EXPECT_EQ(ScaleBitmap(source.get(), 0, 0), nullptr);
    EXPECT_EQ(ScaleBitmap(source.get(), -20, 0), nullptr);
    // One negative side is enough for a refusal, even if the other is usable.
    EXPECT_EQ(ScaleBitmap(source.get(), -1.0f, 5.0f, 0), nullptr);
    EXPECT_EQ(ScaleBitmap(&palette, 50, 0), nullptr);
}

// The flag only says what the caller makes: the pixels are the same.
TEST(ScaleBitmap, BothFormsAndFlagsGiveTheSamePixels)
{
    auto source = random_bitmap(60, 40, 4);
    std::unique_ptr<BBitmap> preview(ScaleBitmap(source.get(), 150, 0));
    std::unique_ptr<BBitmap> final(ScaleBitmap(source.get(), 150, 1));
    // 88 and 58 are what 150 % makes of the bounds 59 and 39: 88.5 and 58.5, truncated.
    std::unique_ptr<BBitmap> sized(ScaleBitmap(source.get(), 88, 58, 1));
    // Must hold before the comparisons, which use the preview's length for all three bitmaps.
    ASSERT_EQ(preview->Bounds(), sized->Bounds());
    EXPECT_EQ(std::memcmp(preview->Bits(), final->Bits(), preview->BitsLength()), 0);
    EXPECT_EQ(std::memcmp(preview->Bits(), sized->Bits(), preview->BitsLength()), 0);
}

// Weights are f and 255 - f, so even the pixel itself comes out a little
// darker: black to white over two pixels doubled to four.
TEST(ScaleBitmap, WeightsAreFAndTwoHundredFiftyFiveMinusF)
{
    const uint32 source[2] = {0xFF000000u, 0xFFFFFFFFu};
    uint32 out[4] = {};
    // The step is 2 x 256 / 4 = 128, so the four columns read positions 0, 0.5, 1 and 1.5.
    VFXMagnify_AtoB(source, 2, 2, 1, out, 4, 4, 1, {0, 0}, {1, 0}, {0, 0}, {3, 0});
    EXPECT_EQ(out[0], 0xFD000000u);
    // Halfway, white has already dropped to 254 in the vertical blend, and 254 x 128 >> 8 = 127 =
    // 0x7F. The top byte is 0xFF in both pixels and comes out as 253.
    EXPECT_EQ(out[1], 0xFD7F7F7Fu);
    EXPECT_EQ(out[2], 0xFDFDFDFDu);
    // Position 1.5 has no pixel to its right, so the last one is blended with itself.
    EXPECT_EQ(out[3], 0xFDFDFDFDu);

    // The same steps downwards. The low byte of the second row is 128 x 128 >> 8 = 64, then 64 x
    // 255 >> 8 = 63 = 0x3F.
    const uint32 column[2] = {0x00000000u, 0x00FF0080u};
    uint32 tall[4] = {};
    VFXMagnify_AtoB(column, 1, 1, 2, tall, 1, 1, 4, {0, 0}, {0, 1}, {0, 0}, {0, 3});
    EXPECT_EQ(tall[0], 0x00000000u);
    // fy 128 on the first row: (255 x 128) >> 8 = 127, then x 255 >> 8.
    EXPECT_EQ(tall[1], 0x007E003Fu);
}

TEST(ScaleBitmap, PackedBlendMatchesThePlainOne)
{
    struct Case
    {
        // Enlarging, reducing, a source one pixel wide, equal sizes, opposite changes on the two
        // axes, and a single destination pixel.
        int32 sourceWidth, sourceHeight, width, height;
    } cases[] = {{37, 23, 80, 51}, {80, 51, 37, 23}, {1, 9, 13, 2},
                 {64, 64, 64, 64}, {5, 300, 211, 7}, {99, 1, 1, 1}};
    uint32 seed = 10;
    for (const Case& c : cases) {
        auto source = random_bitmap(c.sourceWidth, c.sourceHeight, seed++);
        // The scaler counts strides in pixels, while the bitmap gives bytes.
        const int32 stride = source->BytesPerRow() / 4;
        // Both buffers start with the same filler, so a pixel that only one of the scalers writes
        // shows up as a difference.
        std::vector<uint32> fast((size_t)c.width * c.height, 0x12345678u);
        std::vector<uint32> plain(fast);
        // The corners belong to the rectangles, hence the last index and not the size.
        Vector2D sourceEnd = {(float)c.sourceWidth - 1, (float)c.sourceHeight - 1};
        Vector2D end = {(float)c.width - 1, (float)c.height - 1};
        VFXMagnify_AtoB((uint32*)source->Bits(), stride, c.sourceWidth, c.sourceHeight, fast.data(),
                        c.width, c.width, c.height, {0, 0}, sourceEnd, {0, 0}, end);
        reference_magnify((uint32*)source->Bits(), stride, c.sourceWidth, c.sourceHeight,
                          plain.data(), c.width, c.width, c.height, {0, 0}, sourceEnd, {0, 0}, end);
        EXPECT_EQ(fast, plain) << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x"
                               << c.height;
    }
}

// Corners outside the images are clamped into them; only the destination
// rectangle is written, and an empty one writes nothing.
TEST(ScaleBitmap, CornersAreClampedAndOnlyTheDestinationIsWritten)
{
    auto source = random_bitmap(6, 4, 20);
    const int32 stride = source->BytesPerRow() / 4;
    const uint32* bits = (const uint32*)source->Bits();

    std::vector<uint32> clamped(30, 0), whole(30, 0);
    // After clamping, these corners are the ones of the next call: (0, 0) to (5, 3) in the source
    // and (0, 0) to (5, 4) in the destination.
    VFXMagnify_AtoB(bits, stride, 6, 4, clamped.data(), 6, 6, 5, {-5, -5}, {100, 100}, {-3, -1},
                    {9.5f, 99});
    VFXMagnify_AtoB(bits, stride, 6, 4, whole.data(), 6, 6, 5, {0, 0}, {5, 3}, {0, 0}, {5, 4});
    EXPECT_EQ(clamped, whole);

    // The destination covers columns 1 to 4 of rows 1 to 3, so 12 of the 30 pixels change and the
    // others keep their 7.
    std::vector<uint32> part(30, 7), expected(30, 7);
    VFXMagnify_AtoB(bits, stride, 6, 4, part.data(), 6, 6, 5, {2, 1}, {3, 2}, {1, 1}, {4, 3});
    reference_magnify(bits, stride, 6, 4, expected.data(), 6, 6, 5, {2, 1}, {3, 2}, {1, 1}, {4, 3});
    EXPECT_EQ(part, expected);
    EXPECT_EQ(part[0], 7u);
    EXPECT_EQ(part[29], 7u);

    std::vector<uint32> untouched(30, 9);
    // The bottom edge, 1, lies above the top edge, 3, so the row count is -1.
    VFXMagnify_AtoB(bits, stride, 6, 4, untouched.data(), 6, 6, 5, {0, 0}, {5, 3}, {0, 3}, {5, 1});
    EXPECT_EQ(untouched, std::vector<uint32>(30, 9));
}

// A scaled image has at most 640 000 pixels.
TEST(ScaleBitmap, ScaleIsLimitedToSixHundredFortyThousandPixels)
{
    // The area is taken from the bounds, as for the sizes above: (w - 1) x (h - 1) x (percent /
    // 100)² may not exceed 640 000. A bitmap of 800 x 800 may therefore go slightly above 100 %,
    // up to 100.1252, and a smaller request passes unchanged.
    struct Case
    {
        int32 width, height;
        float percent, expected;
    } cases[] = {
        {1000, 1000, 100, 80.0801f},                       // sqrt(6.4e9 / (999 x 999))
        {1000, 1000, 50, 50},        {800, 800, 100, 100}, // 799 x 799 = 638 401
        {800, 800, 101, 100.1252f},  {1, 1, 5000, 5000},   // no area: nothing to limit
    };
    for (const Case& c : cases) {
        BBitmap source(BRect(0, 0, c.width - 1, c.height - 1), B_RGB32);
        // The expected limits are rounded to four decimals, so they are compared with a tolerance.
        EXPECT_NEAR(DDTovoBitmapView::LimitScale(c.percent, &source), c.expected, 1e-3)
            << c.width << " at " << c.percent;
    }
}

namespace {

double scaled_pixels(BRect bounds, float percent)
{
    BRect scaled = ScaledBounds(bounds, percent);
    return (scaled.right + 1.0) * (scaled.bottom + 1.0);
}

} // namespace

// The limit holds for the image really made, whose sides are the truncated
// bounds plus one pixel: with the bounds alone a 1000 x 1000 source came out
// 801 x 801, and a 2 x 5000 one 12 x 56 540. Every source from 1 x 1 to
// 5000 x 5000, scaled as far as it goes.
TEST(ScaleBitmap, TheLimitHoldsForEverySourceUpToFiveThousandSquare)
{
    int64 over = 0;
    int32 firstWidth = 0, firstHeight = 0;
    for (int32 width = 1; width <= 5000; width++) {
        for (int32 height = 1; height <= 5000; height++) {
            const BRect bounds(0, 0, width - 1, height - 1);
            const float limit = DDTovoBitmapView::LimitScale(1e6f, bounds);
            if (scaled_pixels(bounds, limit) > 640000) {
                if (over++ == 0)
                    firstWidth = width, firstHeight = height;
            }
        }
    }
    EXPECT_EQ(over, 0) << "first at " << firstWidth << " x " << firstHeight;
}

// Every step the scale gesture takes (whole and half percents from 1 to 5000)
// on sources of many shapes: what fits is kept, what does not is brought to
// the largest scale that fits, so one step more would not.
TEST(ScaleBitmap, EveryScaleStepKeepsTheLimit)
{
    std::vector<int32> sides = {1, 2, 3, 799, 800, 801, 999, 1000, 1001, 1577, 2400, 4999, 5000};
    for (int32 side = 250; side < 5000; side += 250)
        sides.push_back(side);
    for (int32 width : sides) {
        for (int32 height : sides) {
            const BRect bounds(0, 0, width - 1, height - 1);
            for (float step = 1; step <= 5000; step += 0.5f) {
                const float limited = DDTovoBitmapView::LimitScale(step, bounds);
                ASSERT_LE(limited, step);
                ASSERT_LE(scaled_pixels(bounds, limited), 640000)
                    << width << " x " << height << " at " << step;
                if (limited < step) {
                    ASSERT_GT(scaled_pixels(bounds, std::nextafter(limited, 1e9f)), 640000)
                        << width << " x " << height << " at " << step;
                }
            }
        }
    }
}

// A re-sample to the source's own size is a copy; the blend would darken a
// mid grey 0xFF808080 to 0xFD7E7E7E.
TEST(ScaleBitmap, TheSameSizeIsACopy)
{
    auto grey = std::make_unique<BBitmap>(BRect(0, 0, 9, 6), B_RGB32);
    std::fill((uint32*)grey->Bits(), (uint32*)grey->Bits() + 70, 0xFF808080u);
    auto random = random_bitmap(37, 23, 9);
    for (BBitmap* source : {grey.get(), random.get()}) {
        const BRect bounds = source->Bounds();
        std::unique_ptr<BBitmap> byPercent(ScaleBitmap(source, 100, 1));
        std::unique_ptr<BBitmap> bySize(ScaleBitmap(source, bounds.right, bounds.bottom, 1));
        for (BBitmap* copy : {byPercent.get(), bySize.get()}) {
            ASSERT_NE(copy, nullptr);
            ASSERT_EQ(copy->Bounds(), bounds);
            EXPECT_EQ(std::memcmp(copy->Bits(), source->Bits(), source->BitsLength()), 0);
        }
    }
}
