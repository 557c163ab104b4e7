#include <gtest/gtest.h>

#include <algorithm>

#include <pixels/FastMath.h>

#include "ClayScene.h"
#include "ShadingReference.h"

namespace {

TEST(SurfaceCoefficientsTest, FlatClayWithTheMatterLighting)
{
    ClayScene scene(6, 4);
    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    parameters.rectangle = scene.Bounds();
    // The diffuse factor of a flat face is -light_z of (1, 0, -0.5) normalised;
    // the highlight is the power table at 915 of 2047, to the 50th power.
    const float diffuse = 0.5f / std::sqrt(1.25f);
    const float highlight = std::pow(915.0f / 2047.0f, 50.0f) * 0.5f;
    for (auto routine : {SPhRP_compute_surface_shadeing_coefficients_hq,
                         SPhRP_compute_surface_shadeing_coefficients_lq}) {
        BRect done = routine(scene.ClayIn(), scene.CoefficientsOut(), &parameters);
        EXPECT_EQ(done, scene.Bounds());
        for (int32 y = 0; y < 4; y++) {
            for (int32 x = 0; x < 6; x++) {
                EXPECT_NEAR(scene.A(x, y), 0.4472f, 1e-4f);
                EXPECT_FLOAT_EQ(scene.A(x, y), diffuse);
                EXPECT_NEAR(scene.B(x, y), highlight, highlight * 1e-3f);
                EXPECT_LT(scene.B(x, y), 1e-15f);
            }
        }
    }
}

TEST(SurfaceCoefficientsTest, LightFromBelowTheSurfaceLightsNothing)
{
    for (float lightZ : {0.0f, 0.5f, 1.0f}) {
        ClayScene scene(3, 3);
        SPhRP_Parameters parameters;
        ApplyMatterDefaults(&parameters);
        parameters.DirectionalLightSource()->SetDirection(0.3f, -0.2f, lightZ);
        parameters.rectangle = scene.Bounds();
        SPhRP_compute_surface_shadeing_coefficients_hq(scene.ClayIn(), scene.CoefficientsOut(),
                                                       &parameters);
        for (size_t i = 0; i < scene.a.size(); i++) {
            EXPECT_EQ(scene.a[i], 0.0f) << lightZ;
            EXPECT_EQ(scene.b[i], 0.0f) << lightZ;
        }
    }
}

// One pixel, its corner heights and the coefficients it gets under a light
// from straight above with k_d 1 and k_s 0.5 (exponent 50).
struct PixelCase
{
    const char* what;
    float h00, h10, h01, h11;
    float hqA, hqB;
    float lqA, lqB;
};

const PixelCase kPixelCases[] = {
    // The highlight of a flat face facing the light is full.
    {"flat", 0, 0, 0, 0, 1.0f, 0.5f, 1.0f, 0.5f},
    // A ridge along the diagonal: two faces of gradient (1, -1) and (-1, 1),
    // each lit 1/sqrt(3); a crease gets no highlight.
    {"ridge", 1, 0, 0, 1, 0.57735f, 0.0f, 0.57735f, 0.0f},
    // A plane rising to the right, lit 1/sqrt(2), its reflection at 90 degrees.
    {"slope", 0, 1, 0, 1, 0.70711f, 0.0f, 0.70711f, 0.0f},
    // One raised corner: split along the other diagonal, a flat face (1, full
    // highlight) and one of gradient (2, 2) (lit 1/3, none); a crease. The
    // single plane of the fast form is flat.
    {"corner", 0, 0, 0, 2, 0.66667f, 0.0f, 1.0f, 0.5f},
};

TEST(SurfaceCoefficientsTest, OnePixelFaces)
{
    for (const PixelCase& c : kPixelCases) {
        ClayScene scene(1, 1);
        scene.Clay(0, 0) = c.h00;
        scene.Clay(1, 0) = c.h10;
        scene.Clay(0, 1) = c.h01;
        scene.Clay(1, 1) = c.h11;
        SPhRP_Parameters parameters;
        ApplyMatterDefaults(&parameters);
        parameters.DirectionalLightSource()->SetDirection(0, 0, -1);
        parameters.rectangle = scene.Bounds();
        SPhRP_compute_surface_shadeing_coefficients_hq(scene.ClayIn(), scene.CoefficientsOut(),
                                                       &parameters);
        EXPECT_NEAR(scene.A(0, 0), c.hqA, 2e-3f) << c.what;
        EXPECT_NEAR(scene.B(0, 0), c.hqB, 1e-6f) << c.what;
        SPhRP_compute_surface_shadeing_coefficients_lq(scene.ClayIn(), scene.CoefficientsOut(),
                                                       &parameters);
        EXPECT_NEAR(scene.A(0, 0), c.lqA, 2e-3f) << c.what;
        EXPECT_NEAR(scene.B(0, 0), c.lqB, 1e-6f) << c.what;
    }
}

TEST(SurfaceCoefficientsTest, SpecularCoefficientAndExponent)
{
    ClayScene scene(2, 2);
    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    parameters.rectangle = scene.Bounds();
    // Without a specular coefficient there is no highlight.
    parameters.MaterialProperties()->SetKS(0);
    parameters.MaterialProperties()->SetExponent(0);
    SPhRP_compute_surface_shadeing_coefficients_hq(scene.ClayIn(), scene.CoefficientsOut(),
                                                   &parameters);
    EXPECT_EQ(scene.B(1, 1), 0.0f);
    // With exponent 0 the specular term is 1 for a cosine of 0.4472.
    parameters.MaterialProperties()->SetKS(0.5f);
    SPhRP_compute_surface_shadeing_coefficients_hq(scene.ClayIn(), scene.CoefficientsOut(),
                                                   &parameters);
    EXPECT_EQ(scene.B(1, 1), 0.5f);
}

// The highlight stays where the faces' cosine r1 r2 (gx1 gx2 + gy1 gy2 + 1)
// is greater than 0.98. The pixel with corner heights 0, 98/64 (top) and
// -57/64, 73/64 (bottom) splits into the faces (130, -57)/64 and (98, -25)/64,
// whose table roots make that product the float 0.98000002 (0.98f), which is
// greater than 0.98. With light (1, 0, -1) both faces are lit and their
// specular cosines (about 0.017 and 0.32) are above 1/2047, so with exponent
// 0 both specular terms are 1 and B = (1 + 1) k_s / 2 = k_s. The pixel sits at
// x = 0 (a block of eight) and at x = 8 (the tail) of a 9 x 1 image.
TEST(SurfaceCoefficientsTest, CreaseThresholdKeepsACosineJustAbove)
{
    ClayScene scene(9, 1);
    for (int32 x : {0, 8}) {
        scene.Clay(x, 0) = 0.0f;
        scene.Clay(x + 1, 0) = 98.0f / 64.0f;
        scene.Clay(x, 1) = -57.0f / 64.0f;
        scene.Clay(x + 1, 1) = 73.0f / 64.0f;
    }
    const float* roots = FM_GET_RECIPROCAL_ROOT_TABLE();
    const float gx1 = 130.0f / 64.0f, gy1 = -57.0f / 64.0f, gx2 = 98.0f / 64.0f,
                gy2 = -25.0f / 64.0f;
    ASSERT_EQ(trsqrt(roots, gx1 * gx1 + gy1 * gy1 + 1.0f) *
                  trsqrt(roots, gx2 * gx2 + gy2 * gy2 + 1.0f) * (gx1 * gx2 + gy1 * gy2 + 1.0f),
              0.98f);

    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    parameters.DirectionalLightSource()->SetDirection(1, 0, -1);
    parameters.MaterialProperties()->SetExponent(0);
    parameters.MaterialProperties()->SetKS(0.5f);
    parameters.rectangle = scene.Bounds();
    for (int32 form = 0; form < 3; form++) {
        SCOPED_TRACE(form == 0 ? "vector" : form == 1 ? "plain" : "reference");
        std::fill(scene.b.begin(), scene.b.end(), -1.0f);
        SPhRP_set_vector_kernels(form == 0);
        if (form < 2)
            SPhRP_compute_surface_shadeing_coefficients_hq(scene.ClayIn(), scene.CoefficientsOut(),
                                                           &parameters);
        else
            SPhRP_reference_surface_coefficients_hq(scene.ClayIn(), scene.CoefficientsOut(),
                                                    &parameters, scene.Bounds());
        EXPECT_EQ(scene.B(0, 0), 0.5f);
        EXPECT_EQ(scene.B(8, 0), 0.5f);
    }
    SPhRP_set_vector_kernels(true);
}

TEST(SurfaceCoefficientsTest, RectangleSnapsOutwardsAndClips)
{
    ClayScene scene(8, 6);
    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    parameters.rectangle = BRect(2.3f, 1.7f, 4.2f, 30.0f);
    BRect done = SPhRP_compute_surface_shadeing_coefficients_hq(
        scene.ClayIn(), scene.CoefficientsOut(), &parameters);
    EXPECT_EQ(done, BRect(2, 1, 5, 5));
    for (int32 y = 0; y < 6; y++) {
        for (int32 x = 0; x < 8; x++) {
            bool inside = x >= 2 && x <= 5 && y >= 1;
            EXPECT_EQ(scene.A(x, y) != -1.0f, inside) << x << ", " << y;
        }
    }
    parameters.rectangle = BRect(20, 20, 30, 30);
    done = SPhRP_compute_surface_shadeing_coefficients_lq(scene.ClayIn(), scene.CoefficientsOut(),
                                                          &parameters);
    EXPECT_FALSE(done.IsValid());
}

// The fast routines against the plain ones, on random reliefs, lights and
// rectangles, and split into row bands against one call.
TEST(SurfaceCoefficientsTest, MatchesReferenceAndSplitsIntoBands)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> exponent(0, 120);
    // Both forms of the fast routines: the AVX2 one (where the processor has
    // it) and the plain one.
    for (bool vector : {true, false}) {
        SPhRP_set_vector_kernels(vector);
        for (int round = 0; round < 40; round++) {
            ClayScene fast(37, 23), plain(37, 23), banded(37, 23);
            fast.RandomiseClay(random, round % 2 ? 3.0f : 0.3f);
            plain.clay = fast.clay;
            banded.clay = fast.clay;
            SPhRP_Parameters parameters;
            ApplyMatterDefaults(&parameters);
            parameters.DirectionalLightSource()->SetDirection(unit(random), unit(random),
                                                              -std::fabs(unit(random)));
            parameters.MaterialProperties()->SetExponent(exponent(random));
            BRect rect(unit(random) * 10 + 10, unit(random) * 5 + 5, unit(random) * 10 + 30,
                       unit(random) * 5 + 20);
            bool high = round % 3 != 0;
            auto routine = high ? SPhRP_compute_surface_shadeing_coefficients_hq_rect
                                : SPhRP_compute_surface_shadeing_coefficients_lq_rect;
            auto reference = high ? SPhRP_reference_surface_coefficients_hq
                                  : SPhRP_reference_surface_coefficients_lq;
            BRect done = routine(fast.ClayIn(), fast.CoefficientsOut(), &parameters, rect);
            BRect expected = reference(plain.ClayIn(), plain.CoefficientsOut(), &parameters, rect);
            EXPECT_EQ(done, expected);
            for (float top = std::floor(rect.top); top <= std::ceil(rect.bottom); top += 4) {
                BRect band(rect.left, top, rect.right, std::min(top + 3, rect.bottom));
                routine(banded.ClayIn(), banded.CoefficientsOut(), &parameters, band);
            }
            ASSERT_EQ(0, memcmp(fast.a.data(), plain.a.data(), fast.a.size() * sizeof(float)));
            ASSERT_EQ(0, memcmp(fast.b.data(), plain.b.data(), fast.b.size() * sizeof(float)));
            ASSERT_EQ(0, memcmp(fast.a.data(), banded.a.data(), fast.a.size() * sizeof(float)));
            ASSERT_EQ(0, memcmp(fast.b.data(), banded.b.data(), fast.b.size() * sizeof(float)));
        }
    }
    SPhRP_set_vector_kernels(true);
}

} // namespace
