// The clay drawers' lighting with values worked out by hand: surface
// coefficients of flat and tilted clay, the specular tables, the setters'
// rules, shadow maps (straight above, from below, behind a raised point),
// the specular filter at and away from the edges, painting in each layer
// state, and the knob's shape.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <Bitmap.h>
#include <Message.h>

#include "clay/IlluminationMessages.h"
#include "clay/QxDDClay.h"
#include "clay/QxDDClayKnob.h"
#include "host/QxBitmapView.h"

namespace {

illumination_t light(float x, float y, float z, float point = 1, float ambient = 0,
                     float hardness = 0.8f, float shadow = 0.4f)
{
    return illumination_t{x,       y,       z,       point,    point, point,
                          ambient, ambient, ambient, hardness, shadow};
}

uint32 pixel(BBitmap& bitmap, int32 x, int32 y)
{
    return static_cast<const uint32*>(bitmap.Bits())[y * bitmap.BytesPerRow() / 4 + x];
}

} // namespace

TEST(ClayDrawer, GeometryOfTheClayGrid)
{
    QxDDClay clay(BRect(10, 10, 20, 15), "clay", 0);
    EXPECT_EQ(clay.ClayBounds(), BRect(9.5f, 9.5f, 20.5f, 15.5f));
    EXPECT_EQ(clay.ClayIntegerWidth(), 12);
    EXPECT_EQ(clay.ClayIntegerHeight(), 7);
    EXPECT_EQ(clay.ImageIntegerWidth(), 11);
    EXPECT_EQ(clay.ImageIntegerHeight(), 6);
    EXPECT_EQ(clay.RoundToClay(BRect(12, 12, 13.2f, 13)), BRect(11.5f, 11.5f, 13.5f, 13.5f));
    EXPECT_EQ(clay.ClipToClay(BRect(0, 12, 100, 13)), BRect(9.5f, 11.5f, 20.5f, 13.5f));
    float* point;
    int32 step;
    clay.GetClayPointerAndStep(BRect(11.5f, 10.5f, 13.5f, 11.5f), &point, &step);
    EXPECT_EQ(point, clay.GetClay() + 12 * 1 + 2);
    EXPECT_EQ(step, 12 - 3);
}

TEST(ClayDrawer, HemispherePressedTwiceIsPressedOnce)
{
    QxDDClay clay(BRect(0, 0, 20, 20), "clay", 0);
    clay.PressOutHemisphere(BPoint(10, 10), 6, 0.5f);
    std::vector<float> once(clay.GetClay(), clay.GetClay() + 22 * 22);
    clay.PressOutHemisphere(BPoint(10, 10), 6, 0.5f);
    std::vector<float> twice(clay.GetClay(), clay.GetClay() + 22 * 22);
    EXPECT_EQ(once, twice);
    // The clay point at (10.5, 10.5) is index (11, 11); beyond the radius 0.
    EXPECT_NEAR(once[11 * 22 + 11], 0.5f * std::sqrt(36.0f - 0.5f), 0.02f);
    EXPECT_EQ(once[0], 0.0f);
    clay.ClearClay(BRect(0, 0, 20, 20));
    EXPECT_EQ(clay.GetClay()[11 * 22 + 11], 0.0f);
}

TEST(ClayDrawer, SetIlluminationTakesOnlyValidValues)
{
    QxDDClay clay(BRect(0, 0, 3, 3), "clay", 0);
    illumination_t il = light(3, 0, -4, 1.5f, 0.25f, 5, 0.5f);
    material_t m = {0.5f, 0.75f, 0.25f, 10};
    clay.SetIllumination(&il, &m, false);
    illumination_t got;
    material_t gotMaterial;
    clay.Illumination(&got, &gotMaterial);
    EXPECT_FLOAT_EQ(got.light_x, 0.6f);
    EXPECT_FLOAT_EQ(got.light_z, -0.8f);
    EXPECT_EQ(gotMaterial.exponent, 10);

    illumination_t ignored = {0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -0.1f};
    material_t ignoredMaterial = {-1, -1, -1, -1};
    clay.SetIllumination(&ignored, &ignoredMaterial, false);
    ignored.shadow_intensity = 1.5f;
    clay.SetIllumination(&ignored, nullptr, false);
    illumination_t after;
    material_t afterMaterial;
    clay.Illumination(&after, &afterMaterial);
    EXPECT_EQ(std::memcmp(&after, &got, sizeof after), 0);
    EXPECT_EQ(std::memcmp(&afterMaterial, &gotMaterial, sizeof afterMaterial), 0);

    ignored.hardness = 2;
    clay.SetIllumination(&ignored, nullptr, false);
    clay.Illumination(&after, nullptr);
    EXPECT_EQ(after.hardness, 2.0f);
}

TEST(ClayDrawer, SpecularTablesFollowTheExponent)
{
    QxDDClay clay(BRect(0, 0, 3, 3), "clay", 0);
    material_t m = {-1, -1, -1, 0};
    clay.SetIllumination(nullptr, &m, false);
    EXPECT_EQ(clay.SpecularTable()[0], 0.0f);
    EXPECT_EQ(clay.SpecularTable()[1], 1.0f);
    EXPECT_EQ(clay.SpecularTable()[2047], 1.0f);
    EXPECT_EQ(clay.SpecularTableFixed()[0], 0);
    EXPECT_EQ(clay.SpecularTableFixed()[1], 1024);
    m.exponent = 3;
    clay.SetIllumination(nullptr, &m, false);
    float base = 1000 * 0.0004885198f;
    EXPECT_FLOAT_EQ(clay.SpecularTable()[1000], base * base * base);
    EXPECT_EQ(clay.SpecularTableFixed()[500], (int32)(clay.SpecularTable()[1000] * 1024));
}

TEST(ClayDrawer, FlatClayLitFromAboveHasFullDiffuseAndSpecular)
{
    QxDDClay clay(BRect(0, 0, 7, 5), "clay", 0);
    illumination_t il = light(0, 0, -1);
    material_t m = {1, 0.8f, 0.3f, 20};
    clay.SetIllumination(&il, &m, false);
    EXPECT_EQ(clay.Render(clay.Frame()), BRect(0, 0, 7, 5));
    for (int32 i = 0; i < 8 * 6; i++) {
        EXPECT_FLOAT_EQ(clay.DiffuseCoefficients()[i], 0.8f);
        EXPECT_FLOAT_EQ(clay.SpecularCoefficients()[i], 0.3f);
    }
    // The default light (1, 0, -0.5) gives the diffuse factor 0.4472 and a
    // negligible highlight: (915 / 2047)^50.
    QxDDClay plain(BRect(0, 0, 3, 3), "plain", 0);
    plain.Render(plain.Frame());
    EXPECT_NEAR(plain.DiffuseCoefficients()[5], 0.4472f, 1e-3);
    EXPECT_LT(plain.SpecularCoefficients()[5], 1e-15);
    // No layer on: nothing is computed.
    plain.SetLayerState(0);
    EXPECT_FALSE(plain.Render(plain.Frame()).IsValid());
}

TEST(ClayDrawer, SlopeFacingTheLightIsBrighterAndACreaseHasNoHighlight)
{
    // Heights rise by 1 per clay column: every face has gradient (1, 0).
    QxDDClay clay(BRect(0, 0, 3, 3), "clay", 0);
    for (int32 y = 0; y < 5; y++)
        for (int32 x = 0; x < 5; x++)
            clay.GetClay()[y * 5 + x] = (float)x;
    illumination_t il = light(1, 0, -1);
    material_t m = {1, 1, 1, 1};
    clay.SetIllumination(&il, &m, false);
    clay.Render(clay.Frame());
    // w = 1/sqrt(2), diffuse = w (1 x 0.7071 + 0.7071) = 1.
    EXPECT_NEAR(clay.DiffuseCoefficients()[0], 1.0f, 2e-3);
    // r = 2 x 1 x 0.7071 - 0.7071 = 0.7071, table exponent 1.
    EXPECT_NEAR(clay.SpecularCoefficients()[0], 0.7071f, 2e-3);

    // A ridge along the diagonal: the two triangles of a pixel disagree.
    QxDDClay ridge(BRect(0, 0, 0, 0), "ridge", 0);
    float* z = ridge.GetClay();
    z[0] = 0, z[1] = 2, z[2] = 2, z[3] = 0;
    ridge.SetIllumination(&il, &m, false);
    ridge.Render(ridge.Frame());
    EXPECT_EQ(ridge.SpecularCoefficients()[0], 0.0f);
}

TEST(ClayDrawer, SpecularFilterRemovesSpikesAndSkipsPairsOutsideTheBuffer)
{
    // 6 x 5 coefficients of 0.5 with spikes that line up with no other.
    QxDDClay clay(BRect(0, 0, 5, 4), "clay", 0);
    illumination_t il = light(0, 0, -1);
    material_t m = {1, 1, 1, 1};
    clay.SetIllumination(&il, &m, false);
    clay.Render(clay.Frame());
    float* specular = clay.SpecularCoefficients();
    for (int32 i = 0; i < 30; i++)
        specular[i] = 0.5f;
    specular[2 * 6 + 2] = 1.0f; // inside
    specular[5] = 1.0f;         // top-right corner: every pair reaches outside
    specular[2 * 6 + 0] = 0.0f; // left edge: only the vertical pair exists
    clay.SetSpecularFilter(true, 0.1f);
    clay.FilterSpecularCoefficients(clay.Frame());
    EXPECT_EQ(specular[2 * 6 + 2], 0.5f);
    EXPECT_EQ(specular[5], 1.0f);
    EXPECT_EQ(specular[2 * 6 + 0], 0.5f);
    for (int32 i : {0, 1, 4, 7, 13, 15, 21, 29})
        EXPECT_EQ(specular[i], 0.5f) << i;
    // A step below the threshold (k_s x 0.1) stays.
    specular[3 * 6 + 3] = 0.55f;
    clay.FilterSpecularCoefficients(clay.Frame());
    EXPECT_EQ(specular[3 * 6 + 3], 0.55f);
}

TEST(ClayDrawer, LightFromStraightAboveCastsNoShadow)
{
    QxDDClay clay(BRect(0, 0, 15, 15), "clay", 0);
    clay.PressOutHemisphere(BPoint(8, 8), 5, 2);
    illumination_t il = light(0, 0, -1);
    clay.SetIllumination(&il, nullptr, false);
    clay.SetLayerState(QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
    clay.Render(clay.Frame());
    ASSERT_GT(clay.ShadowColumns(), 0);
    for (int32 i = 0; i < clay.ShadowColumns() * clay.ShadowRows(); i++)
        ASSERT_EQ(clay.ShadowMap()[i], 255) << i;
}

TEST(ClayDrawer, LightFromBelowLeavesEverythingBeyondTheFirstCellInShadow)
{
    // Slope 1 and a hardness of 45 degrees: the soft-edge slope would divide
    // by zero.
    for (float hardness : {45.0f, 60.0f, 0.8f}) {
        QxDDClay clay(BRect(0, 0, 9, 9), "clay", 0);
        illumination_t il = light(1, 0, 1, 1, 0, hardness, 0.4f);
        clay.SetIllumination(&il, nullptr, false);
        clay.SetLayerState(QX_CLAY_SHADOW_LAYER);
        clay.Render(clay.Frame());
        for (int32 row = 0; row < clay.ShadowRows(); row++) {
            const uint8* cells = clay.ShadowMap() + row * clay.ShadowColumns();
            EXPECT_EQ(cells[0], 255);
            for (int32 column = 1; column < clay.ShadowColumns(); column++)
                ASSERT_EQ(cells[column], 102) << hardness << " " << row << " " << column;
        }
    }
}

TEST(ClayDrawer, RaisedPointCastsUmbraThenSoftEdgeAlongTheLight)
{
    QxDDClay clay(BRect(0, 0, 39, 4), "clay", 0);
    // A wall of height 4 across clay column 5 (x = 4.5): the map's cells at
    // x = 4 and 5 see it half, at height 2.
    for (int32 y = 0; y < 6; y++)
        clay.GetClay()[y * 41 + 5] = 4;
    // Light along +x falling at slope -1/2; soft edge of 10 degrees, so the
    // edge line falls (-0.5 + 0.1763) / (1 + 0.5 x 0.1763) = -0.2975.
    illumination_t il = light(2, 0, -1, 1, 0, 10, 0.4f);
    clay.SetIllumination(&il, nullptr, false);
    clay.SetLayerState(QX_CLAY_SHADOW_LAYER);
    clay.Render(clay.Frame());
    ASSERT_EQ(clay.ShadowColumns(), 41);
    ASSERT_EQ(clay.ShadowRows(), 6);
    const uint8* row = clay.ShadowMap() + 2 * clay.ShadowColumns();
    struct Expected
    {
        int32 column;
        int32 value;
    };
    // Lit up to the wall; the ray from its top falls to 0 at column 9
    // (umbra); then the soft edge: 0.4 + 0.5 x 0.6 / 1.0125 and
    // 0.4 + 0.5 x 0.6 / 0.715; lit again from column 12.
    const Expected expected[] = {{0, 255}, {3, 255},  {4, 255},  {5, 255},  {6, 102},  {8, 102},
                                 {9, 102}, {10, 177}, {11, 209}, {12, 255}, {20, 255}, {40, 255}};
    for (const Expected& e : expected)
        EXPECT_NEAR(row[e.column], e.value, 1) << e.column;

    // Painted with the shadow alone: the map read a hair (1/1024 cell) to
    // the left, S = 1022 x 102 >> 10 = 101 in the umbra.
    BBitmap target(BRect(0, 0, 39, 4), B_RGB32);
    clay.SetColor({200, 200, 200, 255});
    clay.DirectDraw(clay.Frame(), &target);
    EXPECT_EQ(pixel(target, 7, 2) & 0xFF, 200u * 101 / 256);
    EXPECT_EQ(pixel(target, 1, 2) & 0xFF, 200u * 254 / 256);
}

TEST(ClayDrawer, ShadowLayerBeforeAnyShadowComputationPaintsLit)
{
    QxDDClay fresh(BRect(0, 0, 9, 9), "fresh", 0);
    fresh.SetColor({200, 100, 50, 255});
    fresh.SetLayerState(QX_CLAY_SHADOW_LAYER);
    BBitmap target(BRect(0, 0, 9, 9), B_RGB32);
    QxBitmapView::FillRectangle(&target, target.Bounds(), {0, 0, 0, 77}, B_OP_COPY);
    fresh.DirectDraw(fresh.Frame(), &target);
    // S = 255 at the first pixel, 254 where the 10-bit weights lose a level.
    EXPECT_EQ(pixel(target, 0, 0), 0x4DC76331u);
    EXPECT_EQ(pixel(target, 1, 1), 0x4DC66331u);
}

struct PaintCase
{
    const char* what;
    uint32 layers;
    float ambient;
    float specular;
    uint32 expected;
};

class ClayPainting : public testing::TestWithParam<PaintCase>
{
};

// A flat clay lit from above, point intensity 1, k_d 1: d = 1024.
TEST_P(ClayPainting, AppliesTheCoefficientsInFixedPoint)
{
    PaintCase c = GetParam();
    QxDDClay clay(BRect(2, 1, 5, 3), "clay", 0);
    illumination_t il = light(0, 0, -1, 1, c.ambient);
    material_t m = {1, 1, c.specular, 1};
    clay.SetIllumination(&il, &m, false);
    clay.SetColor({200, 100, 50, 255});
    clay.SetLayerState(QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
    clay.Render(clay.Frame());
    clay.SetLayerState(c.layers);
    BBitmap target(BRect(0, 0, 7, 4), B_RGB32);
    QxBitmapView::FillRectangle(&target, target.Bounds(), {1, 2, 3, 0x80}, B_OP_COPY);
    clay.DirectDraw(BRect(0, 0, 7, 4), &target);
    EXPECT_EQ(pixel(target, 2, 1), c.expected) << c.what;
    // Outside the frame nothing changes.
    EXPECT_EQ(pixel(target, 1, 1), 0x80010203u) << c.what;
    EXPECT_EQ(pixel(target, 6, 1), 0x80010203u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClayPainting,
    testing::Values(
        // F = (1024 + 0) >> 2 = 256: the colour itself.
        PaintCase{"surface", QX_CLAY_SURFACE_LAYER, 0, 0, 0x80C86432u},
        // A = 512: F = 384, 200 saturates, 100 -> 150, 50 -> 75.
        PaintCase{"surface with ambient", QX_CLAY_SURFACE_LAYER, 0.5f, 0, 0x80FF964Bu},
        // s = 256: K = 16384, 64 levels more.
        PaintCase{"surface with highlight", QX_CLAY_SURFACE_LAYER, 0, 0.25f, 0x80FFA472u},
        // S = 255 at the frame's first pixel: P = 1020, F = 255.
        PaintCase{"surface and shadow", QX_CLAY_SURFACE_LAYER | QX_CLAY_SHADOW_LAYER, 0, 0.25f,
                  0x80FFA371u},
        PaintCase{"shadow", QX_CLAY_SHADOW_LAYER, 0, 0, 0x80C76331u},
        PaintCase{"no layer", 0, 0, 0, 0x80C86432u}));

TEST(ClayDrawer, PictureReplacesTheColourWhereItLies)
{
    QxDDClay clay(BRect(0, 0, 5, 0), "clay", 0);
    illumination_t il = light(0, 0, -1);
    material_t m = {1, 1, 0, 1};
    clay.SetIllumination(&il, &m, false);
    clay.Render(clay.Frame());
    clay.SetColor({10, 20, 30, 255});
    BBitmap* picture = new BBitmap(BRect(0, 0, 1, 0), B_RGB32);
    QxBitmapView::FillRectangle(picture, picture->Bounds(), {90, 80, 70, 255}, B_OP_COPY);
    clay.SetPicture(BPoint(2, 0), picture);
    BBitmap target(BRect(0, 0, 5, 0), B_RGB32);
    clay.DirectDraw(clay.Frame(), &target);
    EXPECT_EQ(pixel(target, 1, 0), 0x000A141Eu);
    EXPECT_EQ(pixel(target, 2, 0), 0x005A5046u);
    EXPECT_EQ(pixel(target, 3, 0), 0x005A5046u);
    EXPECT_EQ(pixel(target, 4, 0), 0x000A141Eu);
}

TEST(ClayDrawer, UnarchiveReadsColourLightingAndLayers)
{
    BMessage archive;
    archive.AddInt32("red", 10);
    archive.AddInt32("blue", 30);
    illumination_t il = light(0, 3, -4, 0.9f, 0.1f, 3, 0.2f);
    material_t m = {0.4f, 0.6f, 0.7f, 12};
    Archive_illumination_t(&archive, &il, nullptr);
    Archive_material_t(&archive, &m, nullptr);
    archive.AddInt32("layer_state", 6);
    archive.AddBool("specular_filtering", true);
    QxDDClay clay(BRect(0, 0, 3, 3), "clay", 0, &archive);
    EXPECT_EQ(clay.Color(), (QxColor{10, 0, 30, 255}));
    EXPECT_EQ(clay.LayerState(), 6u);
    illumination_t got;
    material_t gotMaterial;
    clay.Illumination(&got, &gotMaterial);
    EXPECT_FLOAT_EQ(got.light_y, 0.6f);
    EXPECT_EQ(got.hardness, 3.0f);
    EXPECT_EQ(gotMaterial.k_s, 0.7f);
    EXPECT_EQ(gotMaterial.exponent, 12);
}

TEST(ClayKnob, OnlyTheDiskIsVisibleAndRaised)
{
    QxDDClayKnob knob(BPoint(50, 40), 10, "knob", 0);
    EXPECT_EQ(knob.Frame(), BRect(39, 29, 61, 51));
    EXPECT_TRUE(knob.Flags() & QX_USE_BACKING_BITMAP);
    EXPECT_TRUE(knob.Flags() & QX_WILL_DRAW);
    EXPECT_TRUE(knob.Flags() & QX_KEEP_BACKING_CONTENTS);
    EXPECT_TRUE(knob.IsPointOver(BPoint(50, 40)));
    EXPECT_TRUE(knob.IsPointOver(BPoint(58, 40)));
    EXPECT_FALSE(knob.IsPointOver(BPoint(40, 30)));
    EXPECT_FALSE(knob.IsPointOver(BPoint(61, 51)));
    // The clay point nearest the centre (50.5, 40.5) is half a radius high.
    EXPECT_NEAR(knob.GetClay()[12 * 24 + 12], 0.5f * std::sqrt(100.0f - 0.5f), 0.02f);
    EXPECT_EQ(knob.KnobState(), 1);
    knob.Disable(false);
    EXPECT_EQ(knob.KnobState(), 0);
}
