// A clay stamp re-renders only what it can change: the surface under it and
// the band of the shadow map that can see it. Its output is the whole-image
// render's, bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <clay/Illumination.h>

#include "MatterTestSupport.h"
#include "RubberRenderers.h"

namespace {

class MatterShadowBandTest : public ::testing::Test
{
protected:
    void SetUp() override { IMP_set_render_timing(false); }
    void TearDown() override { IMP_set_render_timing(true); }
};

void light(Matter& matter, float x, float y, float z)
{
    illumination_t illumination = {x, y, z, -1, -1, -1, -1, -1, -1, -1, -1};
    matter.SetIllumination(&illumination, nullptr, false);
}

// A block (or pit) of height h over the clay points [i0, i1] x [j0, j1]:
// its steep sides change the shadow right up to the points at its edges.
// Returns their rectangle in clay coordinates, as a clay primitive does.
BRect stamp(Matter& matter, int32 i0, int32 j0, int32 i1, int32 j1, float h)
{
    // Cut to the clay: the block of the flat start reaches past a picture
    // only 40 rows high.
    i1 = std::min(i1, matter.ClayIntegerWidth() - 1);
    j1 = std::min(j1, matter.ClayIntegerHeight() - 1);
    for (int32 j = j0; j <= j1; j++)
        for (int32 i = i0; i <= i1; i++)
            clay_at(matter, i, j) += h;
    return BRect(i0 - 0.5f, j0 - 0.5f, i1 - 0.5f, j1 - 0.5f);
}

TEST_F(MatterShadowBandTest, StampsMatchTheWholeImageRender)
{
    struct Light
    {
        float x, y, z;
    };
    const Light lights[] = {
        {1.0f, 0.0f, -0.5f},  {0.0f, 1.0f, -0.7f},  {-1.0f, -1.0f, -0.4f},
        {0.3f, -0.9f, -0.2f}, {-0.8f, 0.2f, -1.5f}, {0.0f, 0.0f, -1.0f},
    };
    struct Layers
    {
        uint32 state;
        bool fast;
    };
    const Layers layerCases[] = {
        {MATTER_LAYER_SHADOW, false},
        {MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE, false},
        {MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE | MATTER_LAYER_RUBBER, true},
    };
    struct Size
    {
        int32 w, h;
    };
    // The wide picture puts the shading's fixed-point frame a few cells off
    // the exact rotation at its far end.
    const Size sizes[] = {{157, 101}, {2600, 40}};
    std::mt19937 random(16);
    for (const Size& size : sizes)
        for (const Light& l : lights) {
            for (const Layers& layers : layerCases) {
                for (bool startFlat : {false, true}) {
                    const int32 w = size.w, h = size.h;
                    if (w > 1000 && (startFlat || layers.fast))
                        continue;
                    SCOPED_TRACE(::testing::Message()
                                 << w << "x" << h << " light " << l.x << ", " << l.y << ", " << l.z
                                 << " layers " << layers.state << (layers.fast ? " fast" : "")
                                 << (startFlat ? " from flat" : ""));
                    MatterImages images(w, h, random());
                    auto matter = images.Make(3);
                    light(*matter, l.x, l.y, l.z);
                    matter->SetLayerState(layers.state);
                    matter->SetSpeedFlag(layers.fast);
                    for (int32 y = -3; y < h + 3; y++)
                        for (int32 x = -3; x < w + 3; x++)
                            cell_at(*matter, x, y) = rubber_t{x + 2.0f * std::sin(y / 9.0f),
                                                              y + 1.5f * std::cos(x / 7.0f)};
                    if (!startFlat)
                        stamp(*matter, 20, 30, 70, 80, 9.0f);
                    matter->RenderClay(matter->ImageBounds());

                    for (int32 step = 0; step < 5; step++) {
                        int32 i0 = (int32)(random() % (w + 1)), j0 = (int32)(random() % (h + 1));
                        int32 i1 = std::min<int32>(w, i0 + 1 + (int32)(random() % 25));
                        int32 j1 = std::min<int32>(h, j0 + 1 + (int32)(random() % 25));
                        float height = (random() % 2 ? 1.0f : -1.0f) * (1.0f + random() % 12);
                        BRect changed = stamp(*matter, i0, j0, i1, j1, height);
                        matter->RenderClay(changed);

                        MatterImages reference(w, h);
                        reference.input = images.input;
                        auto whole = reference.Make(3);
                        light(*whole, l.x, l.y, l.z);
                        whole->SetLayerState(layers.state);
                        whole->SetSpeedFlag(layers.fast);
                        std::copy(matter->GetRubber(),
                                  matter->GetRubber() + (size_t)matter->RubberIntegerWidth() *
                                                            matter->RubberIntegerHeight(),
                                  whole->GetRubber());
                        std::copy(matter->GetClay(), matter->GetClay() + (size_t)(w + 1) * (h + 1),
                                  whole->GetClay());
                        whole->RenderClay(whole->ImageBounds());
                        ASSERT_EQ(images.output, reference.output) << "stamp " << step;
                    }
                }
            }
        }
}

// What the banding is for: a small stamp with the matter's own light shades
// a band of the picture, not all of it.
TEST_F(MatterShadowBandTest, ASmallStampShadesABand)
{
    MatterImages images(400, 300);
    auto matter = images.Make(3);
    matter->SetLayerState(MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    stamp(*matter, 50, 50, 60, 60, 5.0f);
    EXPECT_EQ(matter->RenderClay(matter->ImageBounds()), matter->ImageBounds());
    BRect got = matter->RenderClay(stamp(*matter, 200, 140, 212, 152, 6.0f));
    EXPECT_TRUE(got.IsValid());
    EXPECT_LT(got.Height(), 60.0f);
    EXPECT_LE(got.left, 199.0f);
    EXPECT_GE(got.top, 100.0f);
}

} // namespace
