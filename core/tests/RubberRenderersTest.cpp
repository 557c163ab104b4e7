#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "RubberKernels.h"
#include "RubberRenderers.h"
#include "RubberTestSupport.h"

namespace {

typedef BRect (*Renderer)(void**, void**, void*);

class RenderTimingOff : public ::testing::Test
{
protected:
    void SetUp() override { IMP_set_render_timing(false); }
    void TearDown() override { IMP_set_render_timing(true); }
};

class RubberRenderersTest : public RenderTimingOff
{
};

BRect render(RubberFixture& f, Renderer renderer, BRect r)
{
    return renderer(f.RenderInputs(), f.Outputs(), &r);
}

struct ExactRenderer
{
    const char* name;
    Renderer renderer;
};

// With the identity rubber these reproduce the input: zero fractions in lq,
// offsets of at most 2/5 rounding to the pixel itself in the uniform ones.
TEST_F(RubberRenderersTest, IdentityReproducesTheInput)
{
    const ExactRenderer renderers[] = {
        {"lq", IMP_render_lq},
        {"lq reference", rubber::render_lq_reference},
        {"uas 3x3", IMP_render_hq_3x3_subpixel_uas},
        {"uas 5x5", IMP_render_hq_5x5_subpixel_uas},
    };
    for (const ExactRenderer& r : renderers) {
        SCOPED_TRACE(r.name);
        RubberFixture f(37, 21, 2);
        f.FillRandomImage(7);
        BRect done = render(f, r.renderer, BRect(0, 0, 36, 20));
        EXPECT_EQ(done, BRect(0, 0, 36, 20));
        EXPECT_EQ(f.output, f.input);
    }
}

// The 25-sample renderer softens an identity rubber: its +-2/3 samples round
// to the neighbours, which makes the kernel (2 23 2; 23 156 23; 2 23 2) / 256,
// with the edge pixel standing in for a missing neighbour.
TEST_F(RubberRenderersTest, WeightedIdentityIsItsKernel)
{
    const int32 kernel[3][3] = {{2, 23, 2}, {23, 156, 23}, {2, 23, 2}};
    const Renderer renderers[] = {IMP_render_hq_3x3_subpixel_was, rubber::render_was_reference,
                                  rubber::render_was_avx2};
    for (Renderer renderer : renderers) {
        RubberFixture f(19, 11, 2);
        f.FillRandomImage(3);
        render(f, renderer, BRect(0, 0, 18, 10));
        for (int32 y = 0; y < f.height; y++) {
            for (int32 x = 0; x < f.width; x++) {
                for (int32 c = 0; c < 4; c++) {
                    uint32 sum = 0;
                    for (int32 j = -1; j <= 1; j++)
                        for (int32 i = -1; i <= 1; i++) {
                            int32 sx = std::clamp(x + i, 0, f.width - 1);
                            int32 sy = std::clamp(y + j, 0, f.height - 1);
                            sum += kernel[j + 1][i + 1] * channel(f.In(sx, sy), c);
                        }
                    ASSERT_EQ(channel(f.Out(x, y), c), sum >> 8) << x << "," << y << " ch " << c;
                }
            }
        }
    }
}

// Images far wider or taller than 2048 pixels: the sample sums no longer fit
// 32 bits, and the result must still be the kernel of the identity.
TEST_F(RubberRenderersTest, WeightedIdentityOn16384PixelImages)
{
    const int32 kernel[3][3] = {{2, 23, 2}, {23, 156, 23}, {2, 23, 2}};
    const Renderer renderers[] = {IMP_render_hq_3x3_subpixel_was, rubber::render_was_reference};
    struct Shape
    {
        int32 width, height;
        BRect rect;
    };
    const Shape shapes[] = {{16384, 3, BRect(16360, 1, 16383, 1)},
                            {9, 16384, BRect(0, 16370, 8, 16383)}};
    for (const Shape& shape : shapes) {
        for (Renderer renderer : renderers) {
            RubberFixture f(shape.width, shape.height, 1);
            f.FillRandomImage(11);
            EXPECT_EQ(render(f, renderer, shape.rect), shape.rect);
            for (int32 y = (int32)shape.rect.top; y <= (int32)shape.rect.bottom; y++)
                for (int32 x = (int32)shape.rect.left; x <= (int32)shape.rect.right; x++)
                    for (int32 c = 0; c < 4; c++) {
                        uint32 sum = 0;
                        for (int32 j = -1; j <= 1; j++)
                            for (int32 i = -1; i <= 1; i++) {
                                int32 sx = std::clamp(x + i, 0, shape.width - 1);
                                int32 sy = std::clamp(y + j, 0, shape.height - 1);
                                sum += kernel[j + 1][i + 1] * channel(f.In(sx, sy), c);
                            }
                        ASSERT_EQ(channel(f.Out(x, y), c), sum >> 8) << x << "," << y;
                    }
        }
    }
}

TEST_F(RubberRenderersTest, BilinearEdgeCases)
{
    // (2.5, 0) on a 4 x 1 image is the bottom-row case: half of pixel 2 and
    // half of pixel 3 in each channel.
    RubberFixture row(4, 1, 1);
    row.In(2, 0) = 0x10ff2080;
    row.In(3, 0) = 0x30012001;
    row.Cell(0, 0) = rubber_t{2.5f, 0.0f};
    render(row, IMP_render_lq, BRect(0, 0, 0, 0));
    uint32 expected = 0;
    for (int32 c = 0; c < 4; c++)
        expected |= ((512 * channel(0x10ff2080, c) + 512 * channel(0x30012001, c)) >> 10)
                    << (8 * c);
    EXPECT_EQ(row.Out(0, 0), expected);

    // Far outside: clamped to column 0 and the last row.
    RubberFixture f(5, 4, 1);
    f.FillRandomImage(5);
    f.Cell(2, 1) = rubber_t{-7.3f, 1e6f};
    f.Cell(3, 1) = rubber_t{1e30f, -1e30f};
    f.Cell(4, 1) = rubber_t{4.0f, 3.0f};
    f.Cell(1, 1) = rubber_t{4.0f, 1.75f};
    render(f, IMP_render_lq, BRect(0, 1, 4, 1));
    EXPECT_EQ(f.Out(2, 1), f.In(0, 3));
    EXPECT_EQ(f.Out(3, 1), f.In(4, 0));
    EXPECT_EQ(f.Out(4, 1), f.In(4, 3));
    // Right column: (1 - 3/4) of row 1 and 3/4 of row 2.
    uint32 column = 0;
    for (int32 c = 0; c < 4; c++)
        column |= ((256 * channel(f.In(4, 1), c) + 768 * channel(f.In(4, 2), c)) >> 10) << (8 * c);
    EXPECT_EQ(f.Out(1, 1), column);
}

// Sources left of or above the image sample column 0 or row 0, sources
// right of or below it column X or row Y, in every high-quality renderer.
TEST_F(RubberRenderersTest, HighQualityClampsToTheEdges)
{
    const Renderer renderers[] = {IMP_render_hq_3x3_subpixel_was, rubber::render_was_reference,
                                  IMP_render_hq_3x3_subpixel_uas, IMP_render_hq_5x5_subpixel_uas};
    for (Renderer renderer : renderers) {
        RubberFixture f(6, 5, 2);
        f.FillRandomImage(9);
        // Every cell of the rubber far up left, then far down right.
        for (rubber_t& cell : f.rubber)
            cell = rubber_t{-50.0f, -3000.0f};
        render(f, renderer, BRect(0, 0, 5, 4));
        for (uint32 pixel : f.output)
            ASSERT_EQ(pixel, f.In(0, 0));
        for (rubber_t& cell : f.rubber)
            cell = rubber_t{1e7f, 80.0f};
        render(f, renderer, BRect(0, 0, 5, 4));
        for (uint32 pixel : f.output)
            ASSERT_EQ(pixel, f.In(5, 4));
    }
}

TEST_F(RubberRenderersTest, RequestsAreClippedToTheImage)
{
    RubberFixture whole(8, 6, 3);
    whole.FillRandomImage(1);
    render(whole, IMP_render_hq_3x3_subpixel_was, BRect(0, 0, 7, 5));

    RubberFixture f(8, 6, 3);
    f.FillRandomImage(1);
    EXPECT_EQ(render(f, IMP_render_hq_3x3_subpixel_was, BRect(-5, 2.5f, 3.2f, 40)),
              BRect(0, 2, 4, 5));
    BRect nothing = render(f, IMP_render_lq, BRect(20, 20, 30, 30));
    EXPECT_FALSE(nothing.IsValid());
    for (int32 y = 0; y < 6; y++)
        for (int32 x = 0; x < 8; x++)
            EXPECT_EQ(f.Out(x, y), (x <= 4 && y >= 2) ? whole.Out(x, y) : 0u) << x << "," << y;
}

// Without a border the high-quality renderers have no cells beyond the
// image; they repeat the edge cells instead of reading outside the field.
TEST_F(RubberRenderersTest, NoBorderRepeatsTheEdgeCells)
{
    RubberFixture f(9, 4, 0);
    f.FillRandomImage(4);
    RubberFixture padded(9, 4, 1);
    padded.input = f.input;
    // The padded field's border repeats its edge cells.
    for (int32 y = -1; y <= 4; y++)
        for (int32 x = -1; x <= 9; x++)
            padded.Cell(x, y) = rubber_t{(float)std::clamp(x, 0, 8), (float)std::clamp(y, 0, 3)};
    render(f, IMP_render_hq_3x3_subpixel_was, BRect(0, 0, 8, 3));
    render(padded, IMP_render_hq_3x3_subpixel_was, BRect(0, 0, 8, 3));
    EXPECT_EQ(f.output, padded.output);
}

TEST_F(RubberRenderersTest, WriteBackCommitsOnlyWrittenCells)
{
    RubberFixture f(6, 4, 2);
    f.FillRandomImage(2);
    std::fill(f.output.begin(), f.output.end(), 0xdeadbeef);
    std::vector<rubber_t> before = f.rubber;

    // Every staged cell untouched: nothing changes, the clip is returned.
    BRect r(-1, -1, 3, 2);
    BRect done = IMP_write_back_and_render(f.WriteBackInputs(), f.Outputs(), &r);
    EXPECT_EQ(done, BRect(0, 0, 3, 2));
    for (size_t i = 0; i < f.rubber.size(); i++) {
        ASSERT_EQ(f.rubber[i].x, before[i].x);
        ASSERT_EQ(f.rubber[i].y, before[i].y);
    }
    for (uint32 pixel : f.output)
        ASSERT_EQ(pixel, 0xdeadbeefu);

    // Two written cells, one inside the image, one in the border.
    f.Staged(1, 1) = rubber_t{4.0f, 0.0f};
    f.Staged(-1, 0) = rubber_t{2.0f, 2.0f};
    f.Staged(5, 3) = rubber_t{0.0f, 0.0f}; // outside the request
    done = IMP_write_back_and_render(f.WriteBackInputs(), f.Outputs(), &r);
    EXPECT_EQ(done, BRect(0, 0, 3, 2));
    EXPECT_EQ(f.Cell(1, 1).x, 4.0f);
    EXPECT_EQ(f.Cell(-1, 0).x, 2.0f);
    EXPECT_EQ(f.Cell(-1, 0).y, 2.0f);
    EXPECT_EQ(f.Cell(5, 3).x, 5.0f);
    for (int32 y = 0; y < 4; y++)
        for (int32 x = 0; x < 6; x++)
            EXPECT_EQ(f.Out(x, y), x == 1 && y == 1 ? f.In(4, 0) : 0xdeadbeefu) << x << "," << y;
}

// Written cells in runs of every length, rendered a run at a time: each
// pixel as the plain bilinear renderer gives it, untouched cells left alone.
TEST_F(RubberRenderersTest, WriteBackOfScatteredCells)
{
    RubberFixture f(45, 20, 3);
    f.FillRandomImage(8);
    std::fill(f.output.begin(), f.output.end(), 0x5a5a5a5a);
    std::mt19937 random(77);
    std::uniform_real_distribution<float> position(-4.0f, 50.0f);
    for (int32 y = -3; y < 23; y++)
        for (int32 x = -3; x < 48; x++)
            if (random() % 3 != 0)
                f.Staged(x, y) = rubber_t{position(random), position(random) * 0.4f};
    RubberFixture expected = f;
    BRect r(-2, 1, 40, 21);
    BRect done = IMP_write_back_and_render(f.WriteBackInputs(), f.Outputs(), &r);
    EXPECT_EQ(done, BRect(0, 1, 40, 19));
    for (int32 y = -3; y < 23; y++)
        for (int32 x = -3; x < 48; x++) {
            rubber_t staged = expected.Staged(x, y);
            bool inRequest = x >= -2 && x <= 40 && y >= 1 && y <= 21;
            bool written = inRequest && staged.x > RUBBER_CELL_UNTOUCHED;
            rubber_t want = written ? staged : expected.Cell(x, y);
            ASSERT_EQ(f.Cell(x, y).x, want.x) << x << "," << y;
            ASSERT_EQ(f.Cell(x, y).y, want.y) << x << "," << y;
            if (x < 0 || x >= 45 || y < 0 || y >= 20)
                continue;
            uint32 pixel = written ? rubber::lq_pixel(f.input.data(), 44, 19, staged.x, staged.y)
                                   : 0x5a5a5a5au;
            ASSERT_EQ(f.Out(x, y), pixel) << x << "," << y;
        }
}

TEST_F(RubberRenderersTest, Placeholders)
{
    RubberFixture f(4, 4, 1);
    EXPECT_FALSE(HasMMX());
    EXPECT_FALSE(HasKatmai());
    EXPECT_EQ(render(f, IMP_render_lq_mmx, BRect(1, 1, 2, 2)), BRect(0, 0, 0, 0));
    EXPECT_EQ(render(f, IMP_render_hq_5x5_subpixel_was, BRect(-3, 1, 9, 2)), BRect(-3, 1, 9, 2));
    for (uint32 pixel : f.output)
        EXPECT_EQ(pixel, 0u);
}

// The vectorised kernels against the plain ones, pixel for pixel: smooth and
// rough rubbers, cells far apart, huge and NaN values, source positions of
// up to 20000 pixels, rectangles of every alignment.
TEST_F(RubberRenderersTest, VectorisedKernelsMatchTheReference)
{
    if (!rubber::avx2_available())
        GTEST_SKIP() << "no AVX2 on this processor";
    struct Case
    {
        int32 width;
        int32 height;
        int32 border;
        float spread; // random displacement in pixels
        float wild;   // share of cells thrown anywhere
    };
    const Case cases[] = {
        {61, 23, 2, 1.5f, 0.0f},   {64, 16, 1, 40.0f, 0.0f}, {33, 19, 3, 3.0f, 0.02f},
        {20000, 3, 1, 4.0f, 0.0f}, {45, 30, 2, 0.3f, 0.05f}, {2, 2, 1, 1.0f, 0.0f},
        {1, 9, 1, 1.0f, 0.0f},
    };
    std::mt19937 random(12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        RubberFixture f(c.width, c.height, c.border);
        f.FillRandomImage(random());
        std::uniform_real_distribution<float> offset(-c.spread, c.spread);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::uniform_real_distribution<float> anywhere(-3e6f, 3e6f);
        for (int32 y = -c.border; y < c.height + c.border; y++) {
            for (int32 x = -c.border; x < c.width + c.border; x++) {
                rubber_t& cell = f.Cell(x, y);
                cell.x = (float)x + offset(random) + 0.1f * std::sin(0.05f * y);
                cell.y = (float)y + offset(random);
                float pick = unit(random);
                if (pick < c.wild)
                    cell.x = anywhere(random);
                else if (pick < 1.2f * c.wild)
                    cell.y = std::nanf("");
                else if (pick < 1.3f * c.wild)
                    cell.x = (pick < 1.25f * c.wild ? 1 : -1) * 1e20f;
            }
        }
        for (int32 trial = 0; trial < 6; trial++) {
            BRect r = trial == 0 ? BRect(0, 0, c.width - 1, c.height - 1)
                                 : BRect(random() % c.width, random() % c.height,
                                         random() % c.width, random() % c.height);
            RubberFixture& g = f;
            std::vector<uint32> expected(g.output.size(), 0x01020304);
            std::vector<uint32> got(g.output.size(), 0x01020304);

            g.output = expected;
            render(g, rubber::render_lq_reference, r);
            expected = g.output;
            g.output = got;
            render(g, rubber::render_lq_avx2, r);
            got = g.output;
            ASSERT_EQ(got, expected) << "lq, trial " << trial;

            const struct
            {
                const char* name;
                Renderer reference;
                Renderer vectorised;
            } subpixel[] = {
                {"was", rubber::render_was_reference, rubber::render_was_avx2},
                {"uas3", rubber::render_uas3_reference, rubber::render_uas3_avx2},
                {"uas5", rubber::render_uas5_reference, rubber::render_uas5_avx2},
            };
            for (const auto& pair : subpixel) {
                g.output.assign(g.output.size(), 0x01020304);
                render(g, pair.reference, r);
                expected = g.output;
                g.output.assign(g.output.size(), 0x01020304);
                render(g, pair.vectorised, r);
                ASSERT_EQ(g.output, expected) << pair.name << ", trial " << trial;
            }
        }
    }
}

TEST(RenderTimingTest, BilinearRenderPrintsItsTime)
{
    RubberFixture f(4, 4, 1);
    IMP_set_render_timing(true);
    ::testing::internal::CaptureStdout();
    BRect r(0, 0, 3, 3);
    IMP_render_lq(f.RenderInputs(), f.Outputs(), &r);
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("RenderRuber lq no mmx"), std::string::npos) << printed;

    IMP_set_render_timing(false);
    ::testing::internal::CaptureStdout();
    IMP_render_lq(f.RenderInputs(), f.Outputs(), &r);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    IMP_set_render_timing(true);
}

} // namespace

// The renderers on tiles and row bands of every shape, as the render pool
// and the banded re-renders call them, give the whole-image render's pixels:
// nothing depends on where a call starts or how wide it is.
TEST_F(RubberRenderersTest, TilesAndBandsMatchTheWholeImage)
{
    const struct
    {
        const char* name;
        Renderer renderer;
    } renderers[] = {
        {"lq", IMP_render_lq},
        {"was", IMP_render_hq_3x3_subpixel_was},
        {"uas3", IMP_render_hq_3x3_subpixel_uas},
        {"uas5", IMP_render_hq_5x5_subpixel_uas},
    };
    std::mt19937 random(2027);
    RubberFixture f(157, 93, 4);
    f.FillRandomImage(random());
    std::uniform_real_distribution<float> offset(-6.0f, 6.0f);
    for (int32 y = -f.border; y < f.height + f.border; y++)
        for (int32 x = -f.border; x < f.width + f.border; x++)
            f.Cell(x, y) = rubber_t{x + offset(random) + 9.0f * std::sin(0.07f * y),
                                    y + offset(random) + 7.0f * std::cos(0.05f * x)};
    for (const auto& r : renderers) {
        SCOPED_TRACE(r.name);
        f.output.assign(f.output.size(), 0);
        render(f, r.renderer, BRect(0, 0, f.width - 1, f.height - 1));
        const std::vector<uint32> whole = f.output;
        for (int32 trial = 0; trial < 4; trial++) {
            f.output.assign(f.output.size(), 0);
            // Bands of 1 to 20 rows, each cut into tiles of 1 to 70 columns
            // (trial 0: whole rows only).
            for (int32 top = 0; top < f.height;) {
                int32 bottom = std::min<int32>(f.height - 1, top + (int32)(random() % 20));
                for (int32 left = 0; left < f.width;) {
                    int32 right = trial == 0 ? f.width - 1
                                             : std::min<int32>(f.width - 1,
                                                               left + (int32)(random() % 70));
                    render(f, r.renderer, BRect(left, top, right, bottom));
                    left = right + 1;
                }
                top = bottom + 1;
            }
            ASSERT_EQ(f.output, whole) << "trial " << trial;
        }
    }
}
