// The brush's size: resizing a profile (the '[' and ']' keys) and the
// outline the canvas draws.

#include <cmath>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <DecayFunction.h>

#include "brush/BrushResize.h"
#include "canvas/BrushOutline.h"

// Generated profiles move both control points and keep their kind;
// freehand ones are stretched; the reach stays within 2 and 200.
TEST(BrushResize, ReachScalesWithTheShapeKept)
{
    struct Case
    {
        const char* name;
        int32 kind;
        float factor;
        bool changed;
        float top, bottom;
        int32 reach;
    } cases[] = {
        {"linear grows", 1, 1.25f, true, 20, 60, 59},
        {"linear shrinks", 1, 0.8f, true, 12.8f, 38.4f, 38},
        {"sine grows to the last sample", 2, 10, true, 66.666f, 200, 197},
        {"linear shrinks to two cells", 1, 0.01f, true, 0.6667f, 2, 1},
        // The old sample 48 is just above 0.001, and so is the new 61.
        {"freehand grows", 0, 1.25f, true, 16, 48, 61},
        {"freehand shrinks", 0, 0.5f, true, 16, 48, 24},
        {"a factor of nearly 1", 1, 1.001f, false, 16, 48, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecayFunction profile(201);
        if (c.kind == 1)
            profile.SetToLinear();
        else if (c.kind == 2)
            profile.SetToSine();
        std::vector<float> before(profile.Samples(), profile.Samples() + 201);
        EXPECT_EQ(resize_brush(&profile, c.factor), c.changed);
        EXPECT_EQ(profile.Kind(), c.kind);
        EXPECT_NEAR(profile.Top().x, c.top, 1e-3);
        EXPECT_NEAR(profile.Bottom().x, c.bottom, 1e-3);
        EXPECT_EQ(profile.EffectiveLength(), c.reach);
        EXPECT_EQ(profile.Samples()[0], 1);
        if (c.kind == 0) {
            // The sample at 2i of a profile grown twice as far is the old
            // one at i; here 1.25 or 0.5 times (the reach 48 becomes 60 or
            // 24, exactly that).
            float scale = c.factor;
            for (int32 i = 0; i + 1 < c.reach; i += 5) {
                float source = (float)i / scale;
                int32 below = (int32)source;
                float expected =
                    before[below] + (before[below + 1] - before[below]) * (source - (float)below);
                EXPECT_NEAR(profile.Samples()[i], expected, 1e-5) << i;
            }
        }
    }
    EXPECT_FALSE(resize_brush(nullptr, 2));
    DecayFunction profile(201);
    EXPECT_FALSE(resize_brush(&profile, 0));
    EXPECT_FALSE(resize_brush(&profile, NAN));
    EXPECT_EQ(profile.EffectiveLength(), 48);
}

// The outline is a dark ring at the radius with a light one inside it,
// placed through the canvas's image-to-host mapping, drawn only inside the
// update rectangle.
TEST(BrushOutline, RingsThroughTheMapping)
{
    struct Case
    {
        const char* name;
        float scale;
        BPoint offset;
    } cases[] = {{"scrolled", 1, BPoint(-30, 12)}, {"zoomed in", 2, BPoint(5, 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BBitmap target(BRect(0, 0, 199, 149), B_RGB32);
        uint32* bits = (uint32*)target.Bits();
        const int32 stride = target.BytesPerRow() / 4;
        std::fill(bits, bits + stride * 150, 0xFF0000FFu);
        BrushOutline outline;
        EXPECT_FALSE(outline.IsShown());
        EXPECT_FALSE(outline.Frame(c.scale, c.offset).IsValid());
        outline.Show(BPoint(60, 30), 20);
        ASSERT_TRUE(outline.IsShown());
        const float cx = 60 * c.scale + c.offset.x, cy = 30 * c.scale + c.offset.y;
        const float r = 20 * c.scale;
        BRect frame = outline.Frame(c.scale, c.offset);
        EXPECT_LE(frame.left, cx - r);
        EXPECT_GE(frame.right, cx + r);
        // The left half only.
        BRect update(0, 0, std::floor(cx), 149);
        outline.Draw(&target, update, c.scale, c.offset);
        int dark = 0, light = 0;
        for (int32 y = 0; y < 150; y++) {
            for (int32 x = 0; x < 200; x++) {
                uint32 pixel = bits[y * stride + x];
                float d = std::hypot(x - cx, y - cy);
                if (pixel == 0xFF0000FFu)
                    continue;
                EXPECT_LE(x, update.right) << x << ", " << y;
                if (pixel == 0xFF202020u) {
                    dark++;
                    EXPECT_NEAR(d, r, 0.5f) << x << ", " << y;
                } else {
                    light++;
                    EXPECT_EQ(pixel, 0xFFF0F0F0u);
                    EXPECT_NEAR(d, r - 1, 0.5f) << x << ", " << y;
                }
            }
        }
        // About half of each ring's circumference.
        EXPECT_GT(dark, 2.5f * r);
        EXPECT_GT(light, 2.5f * (r - 1));
        outline.Hide();
        EXPECT_FALSE(outline.IsShown());
    }
}
