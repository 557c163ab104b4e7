#include <gtest/gtest.h>

#include "ClayScene.h"
#include "ShadingReference.h"

namespace {

TEST(ShadowCoefficientsTest, FlatClayIsLitEverywhere)
{
    ClayScene scene(9, 7);
    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    BRect done = SPhRP_compute_shadow_coefficients(scene.ClayIn(), scene.MapOut(), &parameters);
    EXPECT_EQ(done, scene.clayBuffer.bounds);
    // The light (1, 0, -0.5) runs along the rows: the map is the pixel grid
    // and one more column and row.
    EXPECT_FLOAT_EQ(parameters.light_cosine, 1.0f);
    EXPECT_FLOAT_EQ(parameters.light_sine, 0.0f);
    EXPECT_EQ(parameters.shadow_columns, 10);
    EXPECT_EQ(parameters.shadow_rows, 8);
    for (int32 i = 0; i < 10 * 8; i++)
        EXPECT_EQ(scene.map[i], 255) << i;
}

TEST(ShadowCoefficientsTest, FrameTurnedToTheLight)
{
    ClayScene scene(11, 11);
    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    parameters.DirectionalLightSource()->SetDirection(1, 1, -1);
    SPhRP_compute_shadow_coefficients(scene.ClayIn(), scene.MapOut(), &parameters);
    // Corners (0, 0), (10, 0), (0, 10), (10, 10) turned by 45 degrees.
    EXPECT_FLOAT_EQ(parameters.light_cosine, 0.70710677f);
    EXPECT_FLOAT_EQ(parameters.light_sine, 0.70710677f);
    EXPECT_FLOAT_EQ(parameters.shadow_origin_n, 0.0f);
    EXPECT_FLOAT_EQ(parameters.shadow_origin_m, -7.0710678f);
    EXPECT_EQ(parameters.shadow_columns, 16);
    EXPECT_EQ(parameters.shadow_rows, 16);
    EXPECT_LE(parameters.shadow_columns, scene.side);
}

// One raised clay point casts, along its map row and in the direction the
// light travels, a run of umbra, then the soft edge, then full light. The
// point (height 7) is sampled half-way between grid points, so the map sees
// 7/4 at its cell and the cell before it. With t = -0.5 per cell and a
// hardness of 10 degrees (penumbra slope -0.29745) the umbra line leaves the
// ground after 3.5 cells and the penumbra line after 5.88.
TEST(ShadowCoefficientsTest, RunOfOneRaisedPoint)
{
    ClayScene scene(16, 9);
    scene.Clay(6, 4) = 7.0f;
    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    parameters.DirectionalLightSource()->SetHardness(10.0f);
    SPhRP_compute_shadow_coefficients(scene.ClayIn(), scene.MapOut(), &parameters);
    int32 columns = parameters.shadow_columns;
    ASSERT_EQ(columns, 17);
    // 0.4 * 255 in full shadow; 0.4 + 0.6 (d - V) / (X - V) in the soft edge.
    const uint8 expected[17] = {255, 255, 255, 255, 255, 255, 255, 102, 102,
                                102, 149, 202, 255, 255, 255, 255, 255};
    for (int32 row : {3, 4}) {
        for (int32 j = 0; j < columns; j++)
            EXPECT_EQ(scene.Map(j, row, columns), expected[j]) << row << ", " << j;
    }
    for (int32 row : {0, 2, 5, 8}) {
        for (int32 j = 0; j < columns; j++)
            EXPECT_EQ(scene.Map(j, row, columns), 255) << row << ", " << j;
    }
}

// A light with no horizontal component casts no shadow: the map is fully
// lit, where the horizontal axis would divide by zero.
TEST(ShadowCoefficientsTest, LightFromStraightAboveCastsNoShadow)
{
    ClayScene scene(12, 5);
    scene.Clay(4, 2) = 50.0f;
    scene.Clay(5, 2) = 20.0f;
    SPhRP_Parameters parameters;
    ApplyMatterDefaults(&parameters);
    parameters.DirectionalLightSource()->SetDirection(0, 0, -1);
    SPhRP_compute_shadow_coefficients(scene.ClayIn(), scene.MapOut(), &parameters);
    EXPECT_EQ(parameters.light_cosine, 1.0f);
    EXPECT_EQ(parameters.light_sine, 0.0f);
    ASSERT_EQ(parameters.shadow_columns, 13);
    ASSERT_EQ(parameters.shadow_rows, 6);
    for (int32 i = 0; i < 13 * 6; i++)
        EXPECT_EQ(scene.map[i], 255) << i;
    // The renderer then leaves every pixel in full light.
    scene.Pixel(3, 2) = 0xFF00FF80;
    parameters.rectangle = scene.Bounds();
    SPhRP_render_shadow(scene.ShadowIn(), scene.OutputOut(), &parameters);
    EXPECT_EQ(scene.Pixel(3, 2), 0xFF00FE7F);
}

TEST(ShadowCoefficientsTest, MatchesReferenceAndSplitsIntoRowBands)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Both forms of the fast routines: the AVX2 one (where the processor has
    // it) and the plain one.
    for (bool vector : {true, false}) {
        SPhRP_set_vector_kernels(vector);
        for (int round = 0; round < 30; round++) {
            int32 width = 20 + round, height = 41 - round;
            ClayScene fast(width, height), plain(width, height), banded(width, height);
            fast.RandomiseClay(random, round % 2 ? 6.0f : 1.0f);
            plain.clay = fast.clay;
            banded.clay = fast.clay;
            SPhRP_Parameters parameters;
            ApplyMatterDefaults(&parameters);
            parameters.DirectionalLightSource()->SetDirection(unit(random), unit(random),
                                                              -std::fabs(unit(random)));
            parameters.DirectionalLightSource()->SetHardness(std::fabs(unit(random)) * 20);
            parameters.AmbientLightSource()->SetShadowIntensity(std::fabs(unit(random)));

            SPhRP_reference_shadow_coefficients(plain.ClayIn(), plain.MapOut(), &parameters);
            const SPhRP_Parameters* p = &parameters;
            float n = p->shadow_origin_n, m = p->shadow_origin_m;
            int32 columns = p->shadow_columns, rows = p->shadow_rows;
            SPhRP_compute_shadow_coefficients(fast.ClayIn(), fast.MapOut(), &parameters);
            EXPECT_EQ(p->shadow_origin_n, n);
            EXPECT_EQ(p->shadow_origin_m, m);
            ASSERT_EQ(p->shadow_columns, columns);
            ASSERT_EQ(p->shadow_rows, rows);
            ASSERT_EQ(0, memcmp(fast.map.data(), plain.map.data(), (size_t)columns * rows));

            ASSERT_EQ(SPhRP_prepare_shadow_frame(banded.ClayIn(), &parameters), rows);
            for (int32 first = rows - 1; first >= 0; first -= 5)
                SPhRP_compute_shadow_rows(banded.ClayIn(), banded.MapOut(), &parameters,
                                          std::max(first - 4, 0), first + 1);
            ASSERT_EQ(0, memcmp(fast.map.data(), banded.map.data(), (size_t)columns * rows));
        }
    }
    SPhRP_set_vector_kernels(true);
}

// Maps long and tall enough that the fast routine goes through several
// stretches of columns and blocks of rows, the last of each cut short, with
// rows left over for the plain loop; also split into bands that start
// inside a block.
TEST(ShadowCoefficientsTest, LargeMapsMatchReferenceAcrossBlocks)
{
    struct Case
    {
        int32 width, height;
        float x, y, z;
    };
    const Case cases[] = {
        {700, 310, 1.0f, 1.0f, -1.0f},   // diagonal
        {523, 611, -0.3f, 0.9f, -0.4f},  // steep, from below
        {640, 97, -1.0f, 0.02f, -0.2f},  // nearly along the rows, backwards
        {129, 580, 0.0f, -1.0f, -0.7f},  // along the columns
    };
    std::mt19937 random(23);
    for (bool vector : {true, false}) {
        SPhRP_set_vector_kernels(vector);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " vector " << vector);
            ClayScene fast(c.width, c.height), plain(c.width, c.height),
                banded(c.width, c.height);
            fast.RandomiseClay(random, 8.0f);
            plain.clay = fast.clay;
            banded.clay = fast.clay;
            SPhRP_Parameters parameters;
            ApplyMatterDefaults(&parameters);
            parameters.DirectionalLightSource()->SetDirection(c.x, c.y, c.z);
            parameters.DirectionalLightSource()->SetHardness(12.0f);
            parameters.AmbientLightSource()->SetShadowIntensity(0.3f);

            SPhRP_reference_shadow_coefficients(plain.ClayIn(), plain.MapOut(), &parameters);
            SPhRP_compute_shadow_coefficients(fast.ClayIn(), fast.MapOut(), &parameters);
            const size_t cells = (size_t)parameters.shadow_columns * parameters.shadow_rows;
            ASSERT_GT(parameters.shadow_columns, 96);
            ASSERT_EQ(0, memcmp(fast.map.data(), plain.map.data(), cells));

            const int32 rows = SPhRP_prepare_shadow_frame(banded.ClayIn(), &parameters);
            for (int32 first = 0; first < rows; first += 77)
                SPhRP_compute_shadow_rows(banded.ClayIn(), banded.MapOut(), &parameters, first,
                                          first + 77);
            ASSERT_EQ(0, memcmp(fast.map.data(), banded.map.data(), cells));
        }
    }
    SPhRP_set_vector_kernels(true);
}

} // namespace
