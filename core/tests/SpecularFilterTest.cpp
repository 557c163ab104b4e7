#include <gtest/gtest.h>

#include "ClayScene.h"

namespace {

// k_s 0.5: a coefficient is a spike when it stands out from both neighbours of
// a direction by more than 0.25.
struct FilterCase
{
    const char* what;
    int32 x, y;
    float spike;
    float neighbour;
    float expected;
};

const FilterCase kFilterCases[] = {
    {"inner spike", 2, 2, 1.0f, 0.0f, 0.0f},
    {"inner pit", 2, 2, 0.0f, 1.0f, 1.0f},
    {"too small", 2, 2, 0.2f, 0.0f, 0.2f},
    // On the left edge only (above, below) has both neighbours.
    {"left edge", 0, 2, 1.0f, 0.0f, 0.0f},
    // On the top edge only (left, right).
    {"top edge", 2, 0, 1.0f, 0.0f, 0.0f},
    // In a corner no direction has both neighbours inside the buffer.
    {"corner", 0, 0, 1.0f, 0.0f, 1.0f},
    {"far corner", 4, 4, 1.0f, 0.0f, 1.0f},
};

TEST(SpecularFilterTest, RemovesIsolatedSpikes)
{
    for (const FilterCase& c : kFilterCases) {
        ClayScene scene(5, 5);
        std::fill(scene.b.begin(), scene.b.end(), c.neighbour);
        scene.b[c.y * 5 + c.x] = c.spike;
        SPhRP_Parameters parameters;
        parameters.MaterialProperties()->SetKS(0.5f);
        parameters.rectangle = scene.Bounds();
        BRect done = SPhRP_filter_specular_coefficients(scene.BOnly(), scene.BOnly(), &parameters);
        EXPECT_EQ(done, scene.Bounds());
        EXPECT_EQ(scene.B(c.x, c.y), c.expected) << c.what;
    }
}

TEST(SpecularFilterTest, LeavesRampsAndOutsideAlone)
{
    ClayScene scene(6, 4);
    for (int32 i = 0; i < 24; i++)
        scene.b[i] = (float)(i % 6);
    std::vector<float> before = scene.b;
    SPhRP_Parameters parameters;
    parameters.MaterialProperties()->SetKS(0.5f);
    parameters.rectangle = scene.Bounds();
    SPhRP_filter_specular_coefficients(scene.BOnly(), scene.BOnly(), &parameters);
    EXPECT_EQ(scene.b, before);

    // Only the rectangle is filtered.
    scene.b[1 * 6 + 1] = 10.0f;
    scene.b[2 * 6 + 4] = 10.0f;
    parameters.rectangle = BRect(3, 1, 5, 3);
    SPhRP_filter_specular_coefficients(scene.BOnly(), scene.BOnly(), &parameters);
    EXPECT_EQ(scene.B(1, 1), 10.0f);
    EXPECT_EQ(scene.B(4, 2), 4.0f);
}

} // namespace
