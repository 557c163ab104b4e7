// The two render stages together: the rubber's picture is what the clay
// shades, and renders of pieces add up to the render of everything.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "MatterTestSupport.h"
#include "RubberRenderers.h"
#include "Shading.h"

namespace {

class MatterStagesTest : public ::testing::Test
{
protected:
    void SetUp() override { IMP_set_render_timing(false); }
    void TearDown() override { IMP_set_render_timing(true); }
};

const uint32 kAllLayers = MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE;

// A dome of height 8 and radius 12 around (cx, cy): its slopes are lit very
// differently from the flat clay around it.
void dome(Matter& matter, float cx, float cy)
{
    for (int32 j = 0; j < matter.ClayIntegerHeight(); j++)
        for (int32 i = 0; i < matter.ClayIntegerWidth(); i++) {
            float dx = i - 0.5f - cx, dy = j - 0.5f - cy;
            float d = 1.0f - (dx * dx + dy * dy) / 144.0f;
            clay_at(matter, i, j) = std::max(clay_at(matter, i, j), 8.0f * std::max(d, 0.0f));
        }
}

// Stages a move of every cell of r by (dx, dy) whole pixels, so the fast
// renderer copies source pixels exactly.
void stage_shift(Matter& matter, BRect r, int32 dx, int32 dy)
{
    rubber_t* staged;
    int32 step;
    matter.GetRubberBufferPointerAndStep(r, &staged, &step);
    for (int32 y = (int32)r.top; y <= (int32)r.bottom; y++, staged += step)
        for (int32 x = (int32)r.left; x <= (int32)r.right; x++, staged++)
            *staged = rubber_t{(float)(x + dx), (float)(y + dy)};
}

void copy_state(Matter& from, Matter& to)
{
    std::copy(from.GetRubber(),
              from.GetRubber() + (size_t)from.RubberIntegerWidth() * from.RubberIntegerHeight(),
              to.GetRubber());
    std::copy(from.GetClay(),
              from.GetClay() + (size_t)from.ClayIntegerWidth() * from.ClayIntegerHeight(),
              to.GetClay());
    illumination_t illumination;
    material_t material;
    from.Illumination(&illumination, &material);
    to.SetIllumination(&illumination, &material, false);
    to.SetLayerState(from.LayerState());
}

// Each way the rubber renders a changed area (a brush step with the fast
// renderer, the full-quality render at a stroke's end): the clay shades the
// rubber's picture, exactly as it shades a plain picture that holds it.
TEST_F(MatterStagesTest, APixelTheRubberMovedIsShadedByTheClay)
{
    for (bool strokeEnd : {false, true}) {
        SCOPED_TRACE(strokeEnd ? "stroke end" : "brush step");
        MatterImages images(60, 40);
        auto matter = images.Make(4);
        matter->SetLayerState(kAllLayers);
        dome(*matter, 30, 20);
        matter->RenderAll();

        // The left half of the dome's area takes the picture from 10 pixels
        // further left.
        BRect moved(20, 10, 30, 30);
        stage_shift(*matter, moved, -10, 0);
        matter->WriteBackAndRenderRubber(moved);
        if (strokeEnd) {
            EXPECT_EQ(matter->RenderRubber(moved), moved);
        }

        const uint32* intermediate = matter->GetIntermediateImage();
        if (!strokeEnd) {
            EXPECT_EQ(intermediate[15 * 60 + 24], images.In(14, 15));
        }
        // On the dome's slope the shading changes the moved pixel.
        EXPECT_NE(images.Out(24, 15), intermediate[15 * 60 + 24]);

        // The same clay over a plain picture that is the rubber's picture.
        MatterImages plain(60, 40);
        std::copy(intermediate, intermediate + plain.input.size(), plain.input.begin());
        auto reference = plain.Make(4);
        dome(*reference, 30, 20);
        reference->SetLayerState(MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
        reference->RenderAll();
        ASSERT_EQ(images.output, plain.output);
    }
}

// A document's life in pieces (rubber strokes, clay stamps, light and layer
// changes, each rendering only its area) ends with the output that one
// render of everything gives for the same state: no stage loses another's
// work.
TEST_F(MatterStagesTest, RendersOfPiecesAddUpToARenderOfEverything)
{
    MatterImages images(80, 60, 7);
    auto matter = images.Make(6);
    matter->SetLayerState(kAllLayers);
    matter->RenderAll();

    auto same_as_everything = [&](const char* step) {
        SCOPED_TRACE(step);
        MatterImages twin(80, 60, 7);
        auto whole = twin.Make(6);
        copy_state(*matter, *whole);
        whole->RenderAll();
        ASSERT_EQ(images.output, twin.output);
    };

    // A rubber stroke: fast steps, then the full-quality end.
    matter->SetSpeedFlag(true);
    stage_shift(*matter, BRect(10, 10, 30, 25), 3, -2);
    matter->WriteBackAndRenderRubber(BRect(10, 10, 30, 25));
    matter->SetSpeedFlag(false);
    // The full-quality renderer samples the cells around each pixel, so the
    // end renders a pixel more on every side.
    matter->RenderRubber(BRect(9, 9, 31, 26));
    same_as_everything("rubber stroke");

    // A clay stamp over the warped area.
    dome(*matter, 22, 18);
    matter->RenderClay(BRect(10, 6, 34, 30));
    same_as_everything("clay stamp");

    // Another rubber stroke across the stamp.
    stage_shift(*matter, BRect(15, 12, 40, 20), -1, 1);
    matter->WriteBackAndRenderRubber(BRect(15, 12, 40, 20));
    matter->RenderRubber(BRect(14, 11, 41, 21));
    same_as_everything("rubber over clay");

    // New light, rendered as the light editor does.
    illumination_t light = {0.3f, 0.8f, -0.6f, 1.0f, 0.9f, 0.8f, 0.4f, 0.4f, 0.5f, 0.7f, 0.3f};
    material_t material = {0.9f, 1.0f, 0.7f, 20};
    matter->SetIllumination(&light, &material, false);
    matter->RenderClay(matter->ImageBounds());
    same_as_everything("light");

    // The illumination editor's layer switches.
    const uint32 switches[] = {MATTER_LAYER_RUBBER | MATTER_LAYER_SURFACE,
                               MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW, MATTER_LAYER_RUBBER,
                               kAllLayers};
    for (uint32 layers : switches) {
        matter->SetLayerState(layers);
        matter->RenderClay(matter->ImageBounds());
        same_as_everything("layer switch");
    }

    // Layers switched without a render: the next brush step still shades
    // its area with coefficients of the present clay.
    matter->SetLayerState(MATTER_LAYER_RUBBER);
    matter->RenderClay(matter->ImageBounds());
    matter->SetLayerState(kAllLayers);
    dome(*matter, 60, 40);
    stage_shift(*matter, BRect(50, 30, 70, 50), 2, 2);
    EXPECT_EQ(matter->WriteBackAndRenderRubber(BRect(50, 30, 70, 50)), BRect(50, 30, 70, 50));
    // The stroke's full-quality end, as the render of everything has it.
    matter->RenderRubber(BRect(49, 29, 71, 51));
    MatterImages twin(80, 60, 7);
    auto whole = twin.Make(6);
    copy_state(*matter, *whole);
    whole->RenderAll();
    for (int32 y = 30; y <= 50; y++)
        for (int32 x = 50; x <= 70; x++)
            ASSERT_EQ(images.Out(x, y), twin.Out(x, y)) << x << "," << y;
}

} // namespace

namespace {

// A matter told not to shade a flat clay shows the rubber's picture exactly
// until the clay has a bump; then the whole picture is lit.
TEST_F(MatterStagesTest, AnUnshadedFlatClayLeavesThePictureAsItIs)
{
    MatterImages images(30, 20);
    auto matter = images.Make(4);
    matter->SetLayerState(kAllLayers);
    matter->SetFlatClayShaded(false);
    matter->RenderAll();
    const uint32* picture = matter->GetIntermediateImage();
    EXPECT_TRUE(std::equal(images.output.begin(), images.output.end(), picture));

    dome(*matter, 15, 10);
    matter->RenderClay(BRect(0, 0, 29, 19));
    MatterImages shaded(30, 20);
    auto reference = shaded.Make(4);
    reference->SetLayerState(kAllLayers);
    dome(*reference, 15, 10);
    reference->RenderAll();
    EXPECT_EQ(images.output, shaded.output);
    // Far from the dome the flat clay is lit too.
    EXPECT_NE(images.Out(1, 1), picture[1 * 30 + 1]);
}

} // namespace

namespace {
// The fast renderer during a stroke and the full-quality one at its end show
// the same picture: a pixel takes its colour from (about) the same place.
TEST(MatterRenderersAgree, FastAndFullQualityReadTheSamePlaces)
{
    const int32 w = 120, h = 100;
    MatterImages images(w, h);
    for (int32 y = 0; y < h; y++)
        for (int32 x = 0; x < w; x++)
            images.input[(size_t)y * w + x] =
                0xff000000u | (uint32)(x * 2) << 16 | (uint32)(y * 2) << 8;
    auto matter = images.Make(4);
    matter->SetLayerState(MATTER_LAYER_RUBBER);
    matter->RenderAll();
    BRect moved(20, 20, 100, 80);
    rubber_t* staged;
    int32 step;
    matter->GetRubberBufferPointerAndStep(moved, &staged, &step);
    for (int32 y = 20; y <= 80; y++, staged += step)
        for (int32 x = 20; x <= 100; x++, staged++) {
            float dx = x - 60.0f, dy = y - 50.0f;
            float weight = std::exp(-(dx * dx + dy * dy) / 300.0f);
            *staged = rubber_t{x - 15.3f * weight, y - 4.6f * weight};
        }
    matter->SetSpeedFlag(true);
    matter->WriteBackAndRenderRubber(moved);
    const uint32* shown = matter->GetIntermediateImage();
    std::vector<uint32> fast(shown, shown + w * h);
    matter->SetSpeedFlag(false);
    matter->RenderRubber(moved.InsetByCopy(-1, -1));
    const uint32* full = matter->GetIntermediateImage();
    int32 worst = 0;
    for (int32 y = 0; y < h; y++)
        for (int32 x = 0; x < w; x++) {
            uint32 a = fast[(size_t)y * w + x], b = full[(size_t)y * w + x];
            int32 d = std::max(std::abs((int32)((a >> 16) & 255) - (int32)((b >> 16) & 255)),
                               std::abs((int32)((a >> 8) & 255) - (int32)((b >> 8) & 255)));
            worst = std::max(worst, d);
        }
    EXPECT_LE(worst, 4);
}
}
