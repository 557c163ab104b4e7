/*
 * Checks Matter on small images whose expected values can be worked out by hand. The tests run
 * from the geometry of a fresh object and its failure states, through clipping, direct cell access
 * and layer flags, to the constructor that builds one matter from another of a different size. Two
 * grids recur: the rubber, with one source position per pixel plus a border on each side, and the
 * clay, with one height per pixel corner. The test owns the pixel buffers and declares them before
 * the matter that uses them, so they outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "MatterTestSupport.h"
#include "Shading.h"

namespace {

// The border is added on both sides of each axis and the clay has one point more than the pixels
// on each axis, so 3 x 2 with border 2 gives a 7 x 6 rubber and a 4 x 3 clay. The unequal sides
// expose a swap of width and height.
TEST(MatterTest, FreshThreeByTwoWithBorderTwo)
{
    MatterImages images(3, 2);
    auto matter = images.Make(2);
    ASSERT_EQ(matter->InitStatus(), 0);
    EXPECT_EQ(matter->ImageBounds(), BRect(0, 0, 2, 1));
    EXPECT_EQ(matter->RubberIntegerWidth(), 7);
    EXPECT_EQ(matter->RubberIntegerHeight(), 6);
    EXPECT_EQ(matter->RubberBounds(), BRect(-2, -2, 4, 3));
    EXPECT_EQ(matter->ClayIntegerWidth(), 4);
    EXPECT_EQ(matter->ClayIntegerHeight(), 3);
    // Clay points lie half a pixel off the pixel centres: the first at -0.5, the last at 3 - 0.5 =
    // 2.5 across and 2 - 0.5 = 1.5 down.
    EXPECT_EQ(matter->ClayBounds(), BRect(-0.5f, -0.5f, 2.5f, 1.5f));
    EXPECT_EQ(matter->LayerState(), 0u);
    EXPECT_FALSE(matter->SpeedFlag());
    // The pointers must be equal: the matter uses the caller's table instead of a copy, so the
    // table has to outlive it.
    EXPECT_EQ(matter->GetDistances(), shared_distances());

    const rubber_t* rubber = matter->GetRubber();
    EXPECT_EQ(rubber[0].x, -2.0f);
    EXPECT_EQ(rubber[0].y, -2.0f);
    // Cells are stored row by row from the top left corner of the border, so the last index, 41,
    // is cell (4, 3).
    EXPECT_EQ(rubber[7 * 6 - 1].x, 4.0f);
    EXPECT_EQ(rubber[7 * 6 - 1].y, 3.0f);
    for (int32 y = -2; y <= 3; y++)
        for (int32 x = -2; x <= 4; x++) {
            // A fresh rubber maps each position to itself, border cells included.
            EXPECT_EQ(cell_at(*matter, x, y).x, (float)x);
            EXPECT_EQ(cell_at(*matter, x, y).y, (float)y);
        }
    for (int32 i = 0; i < 4 * 3; i++)
        EXPECT_EQ(matter->GetClay()[i], 0.0f);
    // Nothing staged yet.
    for (int32 i = 0; i < 7 * 6; i++)
        EXPECT_EQ(matter->GetRubberBuffer()[i].x, RUBBER_CELL_UNTOUCHED);
    // Entry 12 is row 2, column 2 of the 5 x 5 matrix, its centre, so the fresh matrix passes a
    // value through unchanged.
    const float* matrix = matter->ConvolutionMatrix();
    for (int32 i = 0; i < 25; i++)
        EXPECT_EQ(matrix[i], i == 12 ? 1.0f : 0.0f);
}

// The matter starts out usable, so this covers a failure later in its life: SetImage without an
// output must turn the clips, pointer getters, renders and smoothing into refusals until a
// SetImage succeeds.
TEST(MatterTest, FailedSetImageMakesTheMatterUnusable)
{
    MatterImages images(3, 2);
    auto matter = images.Make(2);
    EXPECT_EQ(matter->SetImage(images.input.data(), nullptr, 3, 2, 3), -1);
    EXPECT_EQ(matter->InitStatus(), -1);
    // BRect(0, 0, 0, 0) counts as valid and covers one pixel, so IsValid() does not reveal the
    // refusal; a caller has to ask InitStatus().
    EXPECT_EQ(matter->ClipToImage(BRect(0, 0, 1, 1)), BRect(0, 0, 0, 0));
    EXPECT_EQ(matter->ClipToRubber(BRect(0, 0, 1, 1)), BRect(0, 0, 0, 0));
    EXPECT_EQ(matter->ClipToClay(BRect(0, 0, 1, 1)), BRect(0, 0, 0, 0));
    // Rounding to the clay grid does not depend on the image bounds, so it gives the same answer
    // as on a usable matter.
    EXPECT_EQ(matter->RoundToClay(BRect(3, 3, 5, 5)), BRect(2.5f, 2.5f, 5.5f, 5.5f));
    rubber_t* cell;
    float* point;
    int32 step;
    EXPECT_EQ(matter->GetRubberPointerAndStep(BRect(0, 0, 1, 1), &cell, &step), -1);
    EXPECT_EQ(matter->GetRubberBufferPointerAndStep(BRect(0, 0, 1, 1), &cell, &step), -1);
    EXPECT_EQ(matter->GetClayPointerAndStep(BRect(-0.5f, -0.5f, 0.5f, 0.5f), &point, &step), -1);
    EXPECT_EQ(matter->RenderRubber(BRect(0, 0, 2, 1)), BRect(0, 0, 0, 0));
    EXPECT_EQ(matter->RenderClay(BRect(0, 0, 2, 1)), BRect(0, 0, 0, 0));
    EXPECT_EQ(matter->WriteBackAndRenderRubber(BRect(0, 0, 2, 1)), BRect(0, 0, 0, 0));
    EXPECT_EQ(matter->SmoothClay(0), -1);
    // The refused renders must not have drawn into the output that was set before the failure.
    for (uint32 pixel : images.output)
        EXPECT_EQ(pixel, 0u);

    // Usable again with images.
    EXPECT_EQ(matter->SetImage(images.input.data(), images.output.data(), 3, 2, 3), 0);
    EXPECT_EQ(matter->InitStatus(), 0);
    EXPECT_EQ(matter->ClipToImage(BRect(-1, -1, 9, 9)), BRect(0, 0, 2, 1));
}

TEST(MatterTest, ImpossibleSizesFail)
{
    MatterImages images(3, 2);
    // Both image pointers are non-null, which leaves the size as the only reason to refuse.
    uint32 pixel = 0;
    struct Size
    {
        int32 width, height;
    };
    // The largest sizes must be refused before any size arithmetic can
    // overflow (an undefined-behaviour build stops on such a conversion).
    for (Size size : {Size{0, 2}, Size{3, -1}, Size{100000, 100000}, Size{INT32_MAX, 1},
                      Size{1, INT32_MAX}, Size{INT32_MAX, INT32_MAX}}) {
        // 100000 x 100000 is 10^10 pixels, more than an int32 can count, and INT32_MAX plus a
        // border of 2 on each side overflows along a single axis.
        Matter matter(&pixel, &pixel, size.width, size.height, 2, shared_distances());
        EXPECT_EQ(matter.InitStatus(), -1) << size.width << "x" << size.height;
    }
}

// A construction that stopped (negative border, no distance table) has no
// border to build on: SetImage fails instead of sizing the rubber from it.
TEST(MatterTest, StoppedConstructionRefusesSetImage)
{
    MatterImages images(4, 4);
    // The images and the table are given, so the border of -1 alone stops the construction.
    Matter negative(images.input.data(), images.output.data(), 4, 4, -1, shared_distances());
    EXPECT_EQ(negative.InitStatus(), -1);
    // This construction stops before a looper exists, unlike one that merely lacks its images, as
    // the next test shows.
    EXPECT_EQ(negative.GetRenderLooper(), nullptr);
    EXPECT_EQ(negative.SetImage(images.input.data(), images.output.data(), 4, 4, 3), -1);
    EXPECT_EQ(negative.InitStatus(), -1);

    Matter noTable(images.input.data(), images.output.data(), 4, 4, 2, nullptr);
    EXPECT_EQ(noTable.InitStatus(), -1);
    EXPECT_EQ(noTable.SetImage(images.input.data(), images.output.data(), 4, 4, 3), -1);

    // This is the constructor that re-samples another matter, stopped by its null source. Good
    // images passed to SetImage afterwards cannot make up for that.
    Matter noSource(nullptr, images.input.data(), images.output.data(), 4, 4);
    EXPECT_EQ(noSource.InitStatus(), -1);
    EXPECT_EQ(noSource.SetImage(images.input.data(), images.output.data(), 4, 4, 3), -1);
}

// A matter whose images were missing still has its render looper, which the
// destructor must stop.
TEST(MatterTest, UnusableMatterWithLooperShutsDown)
{
    Matter matter(nullptr, nullptr, 4, 4, 2, shared_distances());
    EXPECT_EQ(matter.InitStatus(), -1);
    ASSERT_NE(matter.GetRenderLooper(), nullptr);
    // A request on an unusable matter must not stay pending, or the wait that follows would never
    // return.
    matter.RenderAsync(BRect(0, 0, 3, 3));
    matter.WaitForRenderingCompletes();
    EXPECT_FALSE(matter.IsRenderingInProgress());
}

TEST(MatterTest, Clipping)
{
    MatterImages images(100, 50);
    // Border 200 around 100 x 50 pixels puts the rubber at -200 to 299 across and -200 to 249
    // down.
    auto matter = images.Make(200);
    struct Case
    {
        // Pointers to members let one table drive all four functions, since they share a
        // signature.
        BRect (Matter::*clip)(BRect) const;
        BRect request;
        BRect result;
    };
    // Clipping to the image or rubber cuts only the sides that stick out and keeps fractions
    // elsewhere, so 20.5 survives while 249.5 becomes 249. Clay rectangles grow outward to the
    // nearest half positions: 2.7 goes down to 2.5 and 4.9 up to 5.5. A single pixel at (0, 0)
    // therefore becomes -0.5 to 0.5, which takes in its four corners.
    const Case cases[] = {
        {&Matter::ClipToImage, BRect(-3, 4, 120, 20.5f), BRect(0, 4, 99, 20.5f)},
        {&Matter::ClipToImage, BRect(10, 10, 20, 20), BRect(10, 10, 20, 20)},
        {&Matter::ClipToRubber, BRect(-300, -1, 500, 249.5f), BRect(-200, -1, 299, 249)},
        {&Matter::RoundToClay, BRect(3, 3, 5, 5), BRect(2.5f, 2.5f, 5.5f, 5.5f)},
        {&Matter::RoundToClay, BRect(3.2f, 2.7f, 4.9f, 5.1f), BRect(2.5f, 2.5f, 5.5f, 5.5f)},
        {&Matter::ClipToClay, BRect(-10, -10, 1000, 1000), BRect(-0.5f, -0.5f, 99.5f, 49.5f)},
        {&Matter::ClipToClay, BRect(0, 0, 0, 0), BRect(-0.5f, -0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(((*matter).*c.clip)(c.request), c.result);
}

TEST(MatterTest, DirectAccess)
{
    MatterImages images(3, 2);
    auto matter = images.Make(2);
    rubber_t* cell;
    int32 step;
    // The border shifts the indices by 2, so cell (-1, 0) is row 2, column 1 of the storage. The
    // step is what remains of a row after the request: 7 - 4 = 3 cells.
    ASSERT_EQ(matter->GetRubberPointerAndStep(BRect(-1, 0, 2, 1), &cell, &step), 0);
    EXPECT_EQ(cell, matter->GetRubber() + 2 * 7 + 1);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(cell->x, -1.0f);
    // Four cells of the request plus the step of 3 make one full row of 7, which lands on the
    // first cell of the next row, y = 1.
    EXPECT_EQ(cell[4 + step].y, 1.0f);
    ASSERT_EQ(matter->GetRubberBufferPointerAndStep(BRect(-2, -2, 4, 3), &cell, &step), 0);
    EXPECT_EQ(cell, matter->GetRubberBuffer());
    // A request as wide as the grid leaves nothing to skip between rows.
    EXPECT_EQ(step, 0);

    float* point;
    // Clay column 0.5 has index 0.5 + 0.5 = 1. The request spans three of the four points in a
    // row, so the step is 1.
    ASSERT_EQ(matter->GetClayPointerAndStep(BRect(0.5f, -0.5f, 2.5f, 0.5f), &point, &step), 0);
    EXPECT_EQ(point, matter->GetClay() + 1);
    EXPECT_EQ(step, 1);
}

TEST(MatterTest, Layers)
{
    MatterImages images(3, 2);
    auto matter = images.Make(2);
    // The clay counts as enabled when the shadow or the surface bit is set: true with shadow
    // alone, false once only the rubber bit 1 is left, and true again with the surface bit 4.
    matter->EnableLayer(MATTER_LAYER_SHADOW);
    EXPECT_TRUE(matter->IsShadowEnabled());
    EXPECT_TRUE(matter->IsClayEnabled());
    EXPECT_FALSE(matter->IsRubberEnabled());
    matter->EnableLayer(MATTER_LAYER_RUBBER | MATTER_LAYER_SURFACE);
    EXPECT_EQ(matter->LayerState(), 7u);
    matter->DisableLayer(MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    EXPECT_EQ(matter->LayerState(), 1u);
    EXPECT_FALSE(matter->IsClayEnabled());
    matter->SetLayerState(4);
    EXPECT_TRUE(matter->IsSurfaceShadeingEnabled());
    EXPECT_TRUE(matter->IsClayEnabled());
}

TEST(MatterTest, CopyImageRect)
{
    MatterImages images(6, 5);
    auto matter = images.Make(2);
    // Wholly outside: nothing is copied.
    for (BRect outside : {BRect(10, 0, 20, 4), BRect(-9, -9, -2, -3), BRect(0, 7, 5, 9)}) {
        BRect clipped = matter->copy_image_rect(outside);
        EXPECT_FALSE(clipped.IsValid());
    }
    for (uint32 pixel : images.output)
        EXPECT_EQ(pixel, 0u);

    // The returned rectangle is clipped but keeps its fractions, while the copy works on whole
    // pixels with both edges rounded down: 3.5 starts at row 3 and 2.7 ends at column 2.
    EXPECT_EQ(matter->copy_image_rect(BRect(-4, 3.5f, 2.7f, 30)), BRect(0, 3.5f, 2.7f, 4));
    for (int32 y = 0; y < 5; y++)
        for (int32 x = 0; x < 6; x++)
            EXPECT_EQ(images.Out(x, y), (x <= 2 && y >= 3) ? images.In(x, y) : 0u);
}

// An identity rubber re-sampled to another size is the identity again, to
// within float rounding, and its border is not faded.
TEST(MatterTest, ResamplingAnIdentityRubber)
{
    MatterImages big(100, 100);
    auto source = big.Make(200);
    // Layers, speed flag and matrix are set away from their fresh values, so the checks below can
    // tell inherited settings from defaults.
    source->SetLayerState(MATTER_LAYER_RUBBER);
    source->SetSpeedFlag(true);
    float matrix[25];
    for (int32 i = 0; i < 25; i++)
        matrix[i] = (float)i;
    // Each entry equals its own index, so an entry that was dropped or moved would show.
    source->SetConvolutionMatrix(matrix, 5);

    MatterImages small(50, 50);
    Matter matter(source.get(), small.input.data(), small.output.data(), 50, 50);
    ASSERT_EQ(matter.InitStatus(), 0);
    // The border is carried over in cells and not scaled with the picture, hence a rubber of 50 +
    // 2 * 200 = 450 cells per side.
    EXPECT_EQ(matter.GetBorderSize(), 200);
    EXPECT_EQ(matter.GetDistances(), shared_distances());
    EXPECT_EQ(matter.RubberBounds(), BRect(-200, -200, 249, 249));
    EXPECT_EQ(matter.LayerState(), (uint32)MATTER_LAYER_RUBBER);
    EXPECT_TRUE(matter.SpeedFlag());
    for (int32 i = 0; i < 25; i++)
        EXPECT_EQ(matter.ConvolutionMatrix()[i], (float)i);
    for (int32 y = -200; y < 250; y++)
        for (int32 x = -200; x < 250; x++) {
            // The scale is (100 - 1) / (50 - 1) = 99 / 49, which a float cannot hold exactly, so
            // the positions are compared with a tolerance.
            ASSERT_NEAR(cell_at(matter, x, y).x, x, 1e-3) << x << "," << y;
            ASSERT_NEAR(cell_at(matter, x, y).y, y, 1e-3) << x << "," << y;
        }
}

// One-pixel-wide or -high images have no rubber scale along that axis; the
// re-sampling keeps scale 1 there instead of dividing by zero.
TEST(MatterTest, ResamplingOnePixelImages)
{
    struct Case
    {
        int32 fromWidth, fromHeight, toWidth, toHeight;
    };
    // A target side of 1 would make the divisor of the scale zero. A source side of 1 would make
    // the scale itself zero, and the sampled positions are divided by it again.
    const Case cases[] = {
        {20, 30, 1, 15}, {20, 30, 12, 1}, {1, 30, 12, 15}, {20, 1, 12, 15}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        MatterImages from(c.fromWidth, c.fromHeight);
        auto source = from.Make(5);
        // A deformation, so that the scale matters.
        for (int32 i = 0; i < source->RubberIntegerWidth() * source->RubberIntegerHeight(); i++)
            source->GetRubber()[i].x += 0.5f;
        MatterImages to(c.toWidth, c.toHeight);
        Matter matter(source.get(), to.input.data(), to.output.data(), c.toWidth, c.toHeight);
        ASSERT_EQ(matter.InitStatus(), 0);
        int32 cells = matter.RubberIntegerWidth() * matter.RubberIntegerHeight();
        for (int32 i = 0; i < cells; i++) {
            // Both NaN and infinity fail this check, so it catches 0 / 0 as well as x / 0.
            ASSERT_TRUE(std::isfinite(matter.GetRubber()[i].x)) << i;
            ASSERT_TRUE(std::isfinite(matter.GetRubber()[i].y)) << i;
        }
        // With scale 1 along x a one-pixel target keeps the source's column
        // 0 (identity in y: source rows are scaled back).
        if (c.toWidth == 1) {
            rubber_t cell = cell_at(matter, 0, 0);
            EXPECT_NEAR(cell.x, 0.5f, 1e-4);
            EXPECT_NEAR(cell.y, 0.0f, 1e-4);
        }
    }
}

// A source deformed out to its outer ring: the bands around the image are
// blended toward the identity over border / 4 cells, on all four sides.
TEST(MatterTest, ResamplingFadesADeformedBorder)
{
    // Border 20 gives the band its width of 20 / 4 = 5 cells.
    MatterImages from(40, 40);
    auto source = from.Make(20);
    int32 cells = source->RubberIntegerWidth() * source->RubberIntegerHeight();
    // The shift is applied to the whole rubber, so the outermost cells are no longer the identity.
    // That is what sets this source apart from the unfaded one above.
    for (int32 i = 0; i < cells; i++)
        source->GetRubber()[i].x += 3.0f;
    // Twice the size less one: sx = 39 / 78 = 1/2, so every re-sampled cell
    // is x + 6 before the fade; L = 5.
    MatterImages to(79, 79);
    Matter matter(source.get(), to.input.data(), to.output.data(), 79, 79);
    ASSERT_EQ(matter.InitStatus(), 0);
    struct Probe
    {
        int32 x, y;
        // Only x is displaced in this source, so only x shows the fade.
        float expectedX;
    };
    // With d the distance outside the image, a cell in the band holds x + 6 * (1 - g), g = d / 5.
    // Column 81 is 3 past the last column, 78, so g = 3/5 and the cell holds 81 + 2.4 = 83.4.
    const Probe probes[] = {
        {10, 10, 16.0f},               // inside the image: untouched
        {10, -1, 10.0f + 6.0f * 0.8f}, // one above: g = 1/5
        {10, -5, 10.0f},               // L above: the identity
        {10, -6, 16.0f},               // beyond L: as re-sampled
        {-3, 10, -3.0f + 6.0f * 0.4f}, // three left: g = 3/5
        {81, 10, 81.0f + 6.0f * 0.4f}, // three right
        {10, 82, 10.0f + 6.0f * 0.2f}, // four below
        {-2, -4, -2.0f + 6.0f * 0.6f}, // above and left: the smaller, 2
    };
    for (const Probe& p : probes)
        EXPECT_NEAR(cell_at(matter, p.x, p.y).x, p.expectedX, 1e-4) << p.x << "," << p.y;

    // A border below 4 cells has no band to blend (L = 0): the cells keep
    // their re-sampled values rather than becoming NaN.
    MatterImages narrowFrom(10, 10);
    // Integer division gives 3 / 4 = 0 for the band width, which would be the divisor in g.
    auto narrow = narrowFrom.Make(3);
    int32 narrowCells = narrow->RubberIntegerWidth() * narrow->RubberIntegerHeight();
    for (int32 i = 0; i < narrowCells; i++)
        narrow->GetRubber()[i].x += 3.0f;
    MatterImages narrowTo(10, 10);
    Matter resampled(narrow.get(), narrowTo.input.data(), narrowTo.output.data(), 10, 10);
    ASSERT_EQ(resampled.InitStatus(), 0);
    // The sizes are equal, so the scale is 1 and the shift stays 3 in the border as well as
    // inside.
    for (int32 y = -3; y < 13; y++)
        for (int32 x = -3; x < 13; x++)
            ASSERT_NEAR(cell_at(resampled, x, y).x, x + 3.0f, 1e-4) << x << "," << y;
}

TEST(MatterTest, LightingOfFreshAndResampledMatters)
{
    MatterImages images(10, 10);
    auto matter = images.Make(2);
    illumination_t light;
    material_t material;
    ASSERT_EQ(matter->Illumination(&light, &material), 0);
    // The default direction is (1, 0, -0.5) scaled to unit length: its length is sqrt(1 + 0.25),
    // about 1.118, which gives roughly (0.894, 0, -0.447).
    EXPECT_NEAR(light.light_x, 1.0f / std::sqrt(1.25f), 1e-6);
    EXPECT_EQ(light.light_y, 0.0f);
    EXPECT_NEAR(light.light_z, -0.5f / std::sqrt(1.25f), 1e-6);
    EXPECT_FLOAT_EQ(light.I_p_g, 1.118f);
    EXPECT_FLOAT_EQ(light.I_a_b, 0.5f);
    EXPECT_FLOAT_EQ(light.hardness, 0.8f);
    EXPECT_FLOAT_EQ(light.shadow_intensity, 0.4f);
    EXPECT_FLOAT_EQ(material.k_a, 1.0f);
    EXPECT_FLOAT_EQ(material.k_d, 1.0f);
    EXPECT_FLOAT_EQ(material.k_s, 0.5f);
    EXPECT_EQ(material.exponent, 50);

    // The values differ from each other and from the defaults checked above, so a field that was
    // mixed up or not carried over would not match by chance.
    illumination_t changed = {0.0f, 1.0f, -1.0f, 0.9f, 0.8f, 0.7f, 0.1f, 0.2f, 0.3f, 3.0f, 0.25f};
    material_t shiny = {0.5f, 0.75f, 0.9f, 12};
    matter->SetIllumination(&changed, &shiny, false);
    MatterImages other(6, 6);
    Matter resampled(matter.get(), other.input.data(), other.output.data(), 6, 6);
    illumination_t copied;
    material_t copiedMaterial;
    ASSERT_EQ(resampled.Illumination(&copied, &copiedMaterial), 0);
    // The direction passed in, (0, 1, -1), is not of unit length. The copy is therefore compared
    // with what the source reports now and not with the numbers passed in.
    ASSERT_EQ(matter->Illumination(&light, &material), 0);
    EXPECT_FLOAT_EQ(copied.light_y, light.light_y);
    EXPECT_FLOAT_EQ(copied.light_z, light.light_z);
    EXPECT_FLOAT_EQ(copied.I_p_r, 0.9f);
    EXPECT_FLOAT_EQ(copied.I_a_b, 0.3f);
    EXPECT_FLOAT_EQ(copied.hardness, 3.0f);
    EXPECT_FLOAT_EQ(copied.shadow_intensity, 0.25f);
    EXPECT_FLOAT_EQ(copiedMaterial.k_a, 0.5f);
    EXPECT_FLOAT_EQ(copiedMaterial.k_d, 0.75f);
    EXPECT_FLOAT_EQ(copiedMaterial.k_s, 0.9f);
    EXPECT_EQ(copiedMaterial.exponent, 12);
}

// A re-sample to the same size gives the fields back bit for bit, a
// deformed border included (the fade would change it).
TEST(MatterTest, ResamplingToTheSameSizeIsACopy)
{
    MatterImages from(30, 20);
    auto source = from.Make(12);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-5.0f, 5.0f);
    int32 cells = source->RubberIntegerWidth() * source->RubberIntegerHeight();
    for (int32 i = 0; i < cells; i++) {
        // The noise covers the border too, where a band of 12 / 4 = 3 cells would otherwise be
        // blended.
        source->GetRubber()[i].x += noise(random);
        source->GetRubber()[i].y += noise(random);
    }
    int32 points = source->ClayIntegerWidth() * source->ClayIntegerHeight();
    for (int32 i = 0; i < points; i++)
        source->GetClay()[i] = noise(random);
    MatterImages to(30, 20);
    Matter matter(source.get(), to.input.data(), to.output.data(), 30, 20);
    ASSERT_EQ(matter.InitStatus(), 0);
    // Comparing bytes leaves no room for rounding: even a computation with scale 1 has to return
    // the exact bits.
    EXPECT_EQ(0, std::memcmp(matter.GetRubber(), source->GetRubber(), cells * sizeof(rubber_t)));
    EXPECT_EQ(0, std::memcmp(matter.GetClay(), source->GetClay(), points * sizeof(float)));
}

TEST(MatterTest, ResamplingTheClay)
{
    MatterImages from(9, 9);
    auto source = from.Make(2);
    // Nine pixels per side have 10 clay points per side; the 4 x 4 target below has 5.
    for (int32 i = 0; i < 10 * 10; i++)
        source->GetClay()[i] = 2.0f;
    MatterImages to(4, 4);
    Matter matter(source.get(), to.input.data(), to.output.data(), 4, 4);
    // Grid point 1 lies at (1 - 0.5) * 2 = 1 and point 4 at 7, both within 0 to 8.5, so they take
    // the height 2 and halve it to 1. Point 0 lies at -1 and gets 0.
    ASSERT_EQ(matter.InitStatus(), 0);
    // cx = 10 / 5 = 2: grid point i lies at (i - 0.5) * 2 in the source,
    // outside its clay for i = 0. The picture is half as large, so are the
    // heights.
    for (int32 j = 0; j < 5; j++)
        for (int32 i = 0; i < 5; i++)
            EXPECT_FLOAT_EQ(clay_at(matter, i, j), (i == 0 || j == 0) ? 0.0f : 1.0f)
                << i << "," << j;
}

} // namespace
