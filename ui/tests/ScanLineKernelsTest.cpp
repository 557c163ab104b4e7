/*
 * Checks the scanline kernels in two ways: against pixel values worked out by hand, and against
 * the reference namespace on random rows, where the outputs must agree exactly. The random rows
 * come from a fixed seed, so a mismatch can be reproduced, and the first one ends that test with
 * the kernel's name in the message. Separate cases cover blending a row onto itself and images
 * whose stride exceeds their width.
 */
#include <gtest/gtest.h>

#include "PixelTestSupport.h"
#include "ReferenceKernels.h"
#include "pixels/ScanLineKernels.h"

namespace {

// A single-pixel blend. The expected pixel is compared whole, alpha included, and what is printed
// when it differs.
struct BlendCase
{
    const char* what;
    int32 mode;
    uint32 background;
    uint32 foreground;
    uint32 expected;
};

const BlendCase kBlendCases[] = {
    {"mode 255 copies the background", 255, 0x80112233, 0xFF445566, 0x80112233},
    {"mode 0 copies the foreground", 0, 0x80112233, 0x10445566, 0x10445566},
    {"over: alpha 0 leaves the background exactly", -2, 0xFF808080, 0x00FFFFFF, 0xFF808080},
    {"over: alpha 255 gives the foreground exactly", -2, 0xFF808080, 0xFF102030, 0xFF102030},
    // (128 x 255) >> 8 = 127; alpha 128 + ((255 x 127) >> 8) = 254.
    {"over: half white on opaque black", -2, 0xFF000000, 0x80FFFFFF, 0xFE7F7F7F},
    {"over: half white on transparent black", -2, 0x00000000, 0x80FFFFFF, 0x807F7F7F},
    // Alpha blends too: (128 x 128 + 127 x 255) >> 8 = 190.
    {"mode -1 blends alpha like a colour", -1, 0xFF000000, 0x80FFFFFF, 0xBE7F7F7F},
    {"mode -1: alpha 0 leaves the background exactly", -1, 0xFF808080, 0x00FFFFFF, 0xFF808080},
    // (64 x 255 + 191 x 0) >> 8 = 63 on every channel.
    {"mode 64 weighs the background by 64", 64, 0xFFFFFFFF, 0x00000000, 0x3F3F3F3F},
    {"a mode above 255 counts as 255", 300, 0x01020304, 0x05060708, 0x01020304},
};

TEST(ScanlineBlend2Test, WorkedCases)
{
    for (const BlendCase& c : kBlendCases) {
        // No case expects this start value, so a kernel that writes nothing fails.
        uint32 out = 0xDEADBEEF;
        ScanlineBlend2(&out, 1, &c.background, &c.foreground, c.mode);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

// The background row is also the destination, so a kernel has to read each pixel before it
// overwrites it.
TEST(ScanlineBlend2Test, BlendsInPlaceOverTheBackground)
{
    std::vector<uint32> row = {0xFF000000, 0xFF808080};
    std::vector<uint32> over = {0x80FFFFFF, 0x00FFFFFF};
    ScanlineBlend2(row.data(), 2, row.data(), over.data(), -2);
    EXPECT_EQ(row[0], 0xFE7F7F7Fu);
    EXPECT_EQ(row[1], 0xFF808080u);
}

TEST(ScanlineKernelsTest, WorkedValues)
{
    // Three pixels of 144 with no rows around: (9 x 144 x 28) >> 8 = 141.
    std::vector<uint32> grey(3, 0x00909090);
    std::vector<uint32> out(3);
    ScanlineBlur(out.data(), 3, nullptr, grey.data(), nullptr);
    EXPECT_EQ(out, std::vector<uint32>(3, 0xFF8D8D8D));

    // Two pixels to four: steps of 128/256; weights 255 - frac and frac on all
    // four channels, so an opaque pixel comes out at alpha 254.
    std::vector<uint32> ramp = {0xFF000000, 0xFFFFFFFF};
    std::vector<uint32> scaled(4);
    // The output positions are 0, 128, 256 and 384. The second mixes black and white evenly, (128
    // x 255) >> 8 = 127; the last two have only the white pixel to mix with itself, (255 x 255) >>
    // 8 = 254.
    ScanlineHScale(scaled.data(), 4, ramp.data(), 2);
    EXPECT_EQ(scaled, (std::vector<uint32>{0xFE000000, 0xFE7F7F7F, 0xFEFEFEFE, 0xFEFEFEFE}));
    ScanlineHScale(scaled.data(), 2, ramp.data(), 2);
    EXPECT_EQ(scaled[0], 0xFF000000u) << "equal lengths copy";
    EXPECT_EQ(scaled[1], 0xFFFFFFFFu);
    std::vector<uint32> untouched(4, 7);
    // A negative source length and a zero output length must both return before a pixel is
    // written.
    ScanlineHScale(untouched.data(), 4, ramp.data(), -2);
    ScanlineHScale(untouched.data(), 0, ramp.data(), 2);
    EXPECT_EQ(untouched, std::vector<uint32>(4, 7)) << "no source or no output: nothing";

    // (128 x 128) >> 7 = 128 keeps a channel; shift 6 saturates it.
    uint32 pixel = 0xFF804020;
    uint32 product;
    ScanlineMultiply(&product, 1, &pixel, 0xFF808080, 7);
    EXPECT_EQ(product, 0xFF804020u);
    // At shift 6, 0x80 gives 256 and is stored as 255, 0x40 gives 128 and 0x20 gives 64.
    ScanlineMultiply(&product, 1, &pixel, 0xFF808080, 6);
    EXPECT_EQ(product, 0xFFFF8040u);
    ScanlineMultiply(&product, 1, &pixel, 0, 0);
    EXPECT_EQ(product, 0u);

    uint32 sum;
    // Each channel reaches at least 256 here, 0x40 + 0xC0 exactly, so the whole pixel must
    // saturate. In the next sum only alpha does, and a carry between channels would show.
    ScanlineAdd(&sum, 1, &pixel, 0x01C0C0FF);
    EXPECT_EQ(sum, 0xFFFFFFFFu);
    ScanlineAdd(&sum, 1, &pixel, 0x01010101);
    EXPECT_EQ(sum, 0xFF814121u);
}

TEST(ScanlineKernelsTest, MatchReferenceOnRandomRows)
{
    PixelSource source(20240601);
    for (int iteration = 0; iteration < 400; iteration++) {
        // Lengths from 1 to 70 include very short and odd rows, so a kernel that handles several
        // pixels per step also meets its leftovers.
        int32 n = source.Between(1, 70);
        std::vector<uint32> a = source.Row(n), b = source.Row(n), c = source.Row(n);
        std::vector<uint32> fast(n), slow(n);
        // Every seventh round uses colour 0, which random pixels would hardly ever produce.
        uint32 colour = iteration % 7 == 0 ? 0 : source.Pixel();
        // The range runs from shift 0, where products are only saturated, to 12, where even 255 x
        // 255 shrinks to 15.
        int32 shift = source.Between(0, 12);

        ScanlineAdd(fast.data(), n, a.data(), colour);
        reference::ScanlineAdd(slow.data(), n, a.data(), colour);
        ASSERT_EQ(fast, slow) << "ScanlineAdd";
        ScanlineAdd2(fast.data(), n, a.data(), b.data());
        reference::ScanlineAdd2(slow.data(), n, a.data(), b.data());
        ASSERT_EQ(fast, slow) << "ScanlineAdd2";
        ScanlineMultiply(fast.data(), n, a.data(), colour, shift);
        reference::ScanlineMultiply(slow.data(), n, a.data(), colour, shift);
        ASSERT_EQ(fast, slow) << "ScanlineMultiply shift " << shift;
        ScanlineMultiply2(fast.data(), n, a.data(), b.data(), shift);
        reference::ScanlineMultiply2(slow.data(), n, a.data(), b.data(), shift);
        ASSERT_EQ(fast, slow) << "ScanlineMultiply2 shift " << shift;

        // The last two modes lie outside the defined range: -7 has to act as 0 and 999 as 255.
        for (int32 mode : {-2, -1, 0, 255, source.Between(1, 254), -7, 999}) {
            ScanlineBlend2(fast.data(), n, a.data(), b.data(), mode);
            reference::ScanlineBlend2(slow.data(), n, a.data(), b.data(), mode);
            ASSERT_EQ(fast, slow) << "ScanlineBlend2 mode " << mode;
        }

        // The row above is missing in every third round and the one below in every fifth, so every
        // fifteenth round has neither.
        const uint32* above = iteration % 3 == 0 ? nullptr : a.data();
        const uint32* below = iteration % 5 == 0 ? nullptr : c.data();
        ScanlineBlur(fast.data(), n, above, b.data(), below);
        reference::ScanlineBlur(slow.data(), n, above, b.data(), below);
        ASSERT_EQ(fast, slow) << "ScanlineBlur";

        // Outputs of up to 150 pixels from at most 70 cover both stretching and shrinking.
        int32 out = source.Between(1, 150);
        std::vector<uint32> wideFast(out), wideSlow(out);
        ScanlineHScale(wideFast.data(), out, a.data(), n);
        reference::ScanlineHScale(wideSlow.data(), out, a.data(), n);
        ASSERT_EQ(wideFast, wideSlow) << "ScanlineHScale " << n << " to " << out;
        for (int32 weight : {0, 255, source.Between(1, 254)}) {
            ScanlineHVScale(wideFast.data(), out, a.data(), b.data(), n, weight);
            reference::ScanlineHVScale(wideSlow.data(), out, a.data(), b.data(), n, weight);
            ASSERT_EQ(wideFast, wideSlow) << "ScanlineHVScale weight " << weight;
        }
        // The kernel gets weight 100 and the reference 0: for a row paired with itself the weight
        // must not matter, nor may blending cost any precision.
        ScanlineHVScale(wideFast.data(), out, a.data(), a.data(), n, 100);
        reference::ScanlineHVScale(wideSlow.data(), out, a.data(), a.data(), n, 0);
        ASSERT_EQ(wideFast, wideSlow) << "ScanlineHVScale of one row with itself";
    }
}

TEST(ScanlineKernelsTest, ImageBlendWalksBothStrides)
{
    // Two rows of three in sources of stride 4, into a target of stride 5.
    std::vector<uint32> g = {1, 2, 3, 0, 4, 5, 6, 0};
    std::vector<uint32> f(8, 0x00FFFFFF);
    std::vector<uint32> dst(10, 9);
    // With foreground alpha 0, mode -2 has to copy g exactly. The zeros in g and the nines in dst
    // are padding: a wrong source stride brings in a zero, and writing past the width replaces a
    // nine.
    ImageBlend(dst.data(), 5, g.data(), f.data(), 3, 2, 4, -2);
    EXPECT_EQ(dst, (std::vector<uint32>{1, 2, 3, 9, 9, 4, 5, 6, 9, 9}));
}

} // namespace
