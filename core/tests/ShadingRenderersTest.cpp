#include <gtest/gtest.h>

#include "ClayScene.h"
#include "ShadingReference.h"

namespace {

// A scene whose coefficients, shadow map and lights are set by hand: A = 1,
// B = 1/16, directional intensity 1, ambient 0.5 (k_a 1), and a map with the
// frame of a light along the rows.
struct HandScene : ClayScene
{
    HandScene(int32 width, int32 height, uint8 shadow) : ClayScene(width, height)
    {
        std::fill(a.begin(), a.end(), 1.0f);
        std::fill(b.begin(), b.end(), 0.0625f);
        std::fill(map.begin(), map.end(), shadow);
        parameters.SetDirectionalLightSource(
            new REFDirectionalLightSource(REFPoint3D(1, 0, -1), REFRGBColor(1, 1, 1), 1));
        parameters.SetAmbientLightSource(
            new REFAmbientLightSource(REFRGBColor(0.5f, 0.5f, 0.5f), 0.4f));
        parameters.SetMaterialProperties(new REFMaterialProperties(1, 1, 0.5f, 10));
        parameters.light_cosine = 1;
        parameters.light_sine = 0;
        parameters.shadow_origin_n = 0;
        parameters.shadow_origin_m = 0;
        parameters.shadow_columns = width + 1;
        parameters.shadow_rows = height + 1;
        parameters.rectangle = Bounds();
    }

    SPhRP_Parameters parameters;
};

struct ChannelCase
{
    const char* what;
    uint8 shadow;
    uint32 before;
    uint32 surface;
    uint32 shadowOnly;
    uint32 both;
};

// Channel values worked out from the fixed-point formulas, with ip = 1024,
// ia = 512, D = 1024, Sp = 64:
//   surface: (1024 * 64 >> 4) + ((512 + 1024) >> 2) * p = 4096 + 384 p
//   shadow:  S * p
//   both:    ip' = S * 1024 >> 8; (ip' * 64 >> 4, or 0 when S < 229)
//            + ((512 + ip') >> 2) * p
// each >> 8, 255 from 65536 on; the fourth byte is kept.
const ChannelCase kChannelCases[] = {
    // S = 255: 4096 + 38400 = 42496 -> 166; 25500 -> 99; ip' = 1020:
    // 4080 + 383 * 100 = 42380 -> 165.
    {"lit", 255, 0x12646464, 0x12A6A6A6, 0x12636363, 0x12A5A5A5},
    // 255 * 255 = 65025 -> 254 in shadow only; surface saturates.
    {"white", 255, 0x00FFFFFF, 0x00FFFFFF, 0x00FEFEFE, 0x00FFFFFF},
    // S = 128 < 229: no highlight; ip' = 512: (1024 >> 2) * 100 = 25600 -> 100.
    {"shadow", 128, 0xFF646464, 0xFFA6A6A6, 0xFF323232, 0xFF646464},
    // Channels apart: blue 0, green 10, red 200.
    {"channels", 255, 0x80C80A00, 0x80FF1F10, 0x80C70900, 0x80FF1E0F},
};

TEST(ShadingRenderersTest, ChannelValues)
{
    for (const ChannelCase& c : kChannelCases) {
        for (int mode = 0; mode < 3; mode++) {
            HandScene scene(3, 2, c.shadow);
            std::fill(scene.output.begin(), scene.output.end(), c.before);
            BRect done;
            uint32 expected;
            if (mode == 0) {
                done =
                    SPhRP_render_surface(scene.SurfaceIn(), scene.OutputOut(), &scene.parameters);
                expected = c.surface;
            } else if (mode == 1) {
                done = SPhRP_render_shadow(scene.ShadowIn(), scene.OutputOut(), &scene.parameters);
                expected = c.shadowOnly;
            } else {
                // Puts the combined renderer's origin, one 1/1024 of a cell
                // off, onto the map's cells too.
                scene.parameters.shadow_origin_n = -1.0f / 1024;
                scene.parameters.shadow_origin_m = 1.0f / 1024;
                done = SPhRP_render_surface_and_shadow(scene.BothIn(), scene.OutputOut(),
                                                       &scene.parameters);
                expected = c.both;
            }
            EXPECT_EQ(done, scene.Bounds());
            for (uint32 pixel : scene.output)
                EXPECT_EQ(pixel, expected)
                    << c.what << " mode " << mode << std::hex << " " << pixel;
        }
    }
}

// The map's origin terms: render_shadow uses (int)(N0 * 1024), the combined
// renderer (int)(N0 * 1024 + 1), one 1/1024 of a cell further back.
TEST(ShadingRenderersTest, ShadowFactorInterpolatesTheMap)
{
    for (bool combined : {false, true}) {
        HandScene scene(3, 1, 0);
        // Map row 0: 0, 255, 0, 0; row 1 all 0.
        scene.map[1] = 255;
        uint32 blue1, blue0;
        if (combined) {
            // Only the highlight: A = 0, B = 1, a black picture, so a channel
            // is (S * 1024 >> 8) * 1024 >> 4 >> 8 where S >= 229.
            std::fill(scene.a.begin(), scene.a.end(), 0.0f);
            std::fill(scene.b.begin(), scene.b.end(), 1.0f);
            std::fill(scene.output.begin(), scene.output.end(), 0xFF000000);
            SPhRP_render_surface_and_shadow(scene.BothIn(), scene.OutputOut(), &scene.parameters);
        } else {
            std::fill(scene.output.begin(), scene.output.end(), 0xFFFFFFFF);
            SPhRP_render_shadow(scene.ShadowIn(), scene.OutputOut(), &scene.parameters);
        }
        blue1 = scene.Pixel(1, 0) & 0xFF;
        blue0 = scene.Pixel(0, 0) & 0xFF;
        if (combined) {
            // Pixel 1 lies 1/1024 before map column 1 and 1/1024 below row 0:
            // S = (1022 * 255) >> 10 = 254, and 254 * 1024 >> 8 = 1016, so
            // 1016 * 64 = 65024 -> 254 (with S = 255 it would be 255).
            EXPECT_EQ(blue1, 254u);
        } else {
            // On map column 1: S = 255, and 255 * 255 >> 8 = 254.
            EXPECT_EQ(blue1, 254u);
        }
        // Pixel 0 clamps to the map's first cell, which is dark.
        EXPECT_EQ(blue0, 0u);
    }
}

TEST(ShadingRenderersTest, RectangleSnapsAndClips)
{
    HandScene scene(6, 5, 255);
    std::fill(scene.output.begin(), scene.output.end(), 0xFF646464);
    scene.parameters.rectangle = BRect(1.5f, -3, 2.2f, 1.1f);
    BRect done = SPhRP_render_shadow(scene.ShadowIn(), scene.OutputOut(), &scene.parameters);
    EXPECT_EQ(done, BRect(1, 0, 3, 2));
    for (int32 y = 0; y < 5; y++)
        for (int32 x = 0; x < 6; x++)
            EXPECT_EQ(scene.Pixel(x, y), x >= 1 && x <= 3 && y <= 2 ? 0xFF636363 : 0xFF646464);
}

TEST(ShadingRenderersTest, BeforeAnyShadowComputationTheMapIsLit)
{
    HandScene scene(2, 2, 0);
    scene.parameters.shadow_columns = 0;
    scene.parameters.shadow_rows = 0;
    std::fill(scene.output.begin(), scene.output.end(), 0xFFFFFFFF);
    SPhRP_render_shadow(scene.ShadowIn(), scene.OutputOut(), &scene.parameters);
    EXPECT_EQ(scene.Pixel(1, 1), 0xFFFEFEFE);
}

TEST(ShadingRenderersTest, MatchReferenceAndSplitIntoBands)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Both forms of the fast routines: the AVX2 one (where the processor has
    // it) and the plain one.
    for (bool vector : {true, false}) {
        SPhRP_set_vector_kernels(vector);
        for (int round = 0; round < 30; round++) {
            ClayScene source(45, 31);
            source.RandomiseClay(random, 4.0f);
            source.RandomiseOutput(random);
            SPhRP_Parameters parameters;
            ApplyMatterDefaults(&parameters);
            parameters.DirectionalLightSource()->SetDirection(unit(random), unit(random),
                                                              -std::fabs(unit(random)));
            parameters.DirectionalLightSource()->SetIntensity(
                REFRGBColor(std::fabs(unit(random)) * 2, std::fabs(unit(random)) * 2, 1.0f));
            parameters.AmbientLightSource()->SetIntensity(
                REFRGBColor(std::fabs(unit(random)) * 2, 0.5f, std::fabs(unit(random)) * 2));
            parameters.MaterialProperties()->SetKS(std::fabs(unit(random)));
            parameters.rectangle = source.Bounds();
            SPhRP_compute_surface_shadeing_coefficients_hq(source.ClayIn(),
                                                           source.CoefficientsOut(), &parameters);
            SPhRP_compute_shadow_coefficients(source.ClayIn(), source.MapOut(), &parameters);
            BRect rect(unit(random) * 20 + 20, unit(random) * 15 + 15, unit(random) * 20 + 30,
                       unit(random) * 15 + 20);
            for (int mode = 0; mode < 3; mode++) {
                ClayScene fast(45, 31), plain(45, 31), banded(45, 31);
                for (ClayScene* scene : {&fast, &plain, &banded}) {
                    scene->a = source.a;
                    scene->b = source.b;
                    scene->map = source.map;
                    scene->output = source.output;
                }
                auto run = [&](ClayScene& scene, BRect r, bool reference) {
                    if (mode == 0)
                        return reference
                                   ? SPhRP_reference_render_surface(
                                         scene.SurfaceIn(), scene.OutputOut(), &parameters, r)
                                   : SPhRP_render_surface_rect(scene.SurfaceIn(), scene.OutputOut(),
                                                               &parameters, r);
                    if (mode == 1)
                        return reference ? SPhRP_reference_render_shadow(
                                               scene.ShadowIn(), scene.OutputOut(), &parameters, r)
                                         : SPhRP_render_shadow_rect(
                                               scene.ShadowIn(), scene.OutputOut(), &parameters, r);
                    return reference ? SPhRP_reference_render_surface_and_shadow(
                                           scene.BothIn(), scene.OutputOut(), &parameters, r)
                                     : SPhRP_render_surface_and_shadow_rect(
                                           scene.BothIn(), scene.OutputOut(), &parameters, r);
                };
                EXPECT_EQ(run(fast, rect, false), run(plain, rect, true));
                for (float top = std::floor(rect.top); top <= std::ceil(rect.bottom); top += 3)
                    run(banded, BRect(rect.left, top, rect.right, std::min(top + 2, rect.bottom)),
                        false);
                ASSERT_EQ(fast.output, plain.output) << "mode " << mode;
                ASSERT_EQ(fast.output, banded.output) << "mode " << mode;
            }
        }
    }
    SPhRP_set_vector_kernels(true);
}

} // namespace
