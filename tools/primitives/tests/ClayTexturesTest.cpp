/*
 * Checks the rings, the distance grids and the textures built on them against independent
 * calculations. The ring tests recount offsets by brute force, and the Voronoi fixture owns the
 * arrays CDP_voronoi_cells works in and compares its grids with directly computed periodic
 * distances. The texture tests skip that stage: TextureGrid supplies six hand-picked pairs of
 * squared distances, so that the expected heights can be worked out on paper.
 */
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <TBC2DBuffer.h>
#include <TBCEnvelopeUL.h>

#include "ClayPrimitives.h"

TEST(GetCircle, OrderOfTheSmallRings)
{
    // The largest ring asked for here has radius 2 and 16 offsets, well within 64.
    int16 xs[64], ys[64];
    EXPECT_EQ(get_circle(0, xs, ys), 1);
    EXPECT_EQ(xs[0], 0);
    EXPECT_EQ(ys[0], 0);

    // The order is part of the check: down each column, with the mirror images of an offset
    // following it directly.
    ASSERT_EQ(get_circle(1, xs, ys), 8);
    const int16 expected[8][2] = {{0, 1},  {0, -1},  {1, 1}, {1, -1},
                                  {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(xs[i], expected[i][0]) << i;
        EXPECT_EQ(ys[i], expected[i][1]) << i;
    }
    EXPECT_EQ(get_circle(2, xs, ys), 16);
    EXPECT_EQ(get_circle(-1, xs, ys), 0);
}

// Every ring holds exactly the offsets of its integer distance, each once.
TEST(GetCircle, RingsHoldEveryOffsetOfTheirDistanceOnce)
{
    // Enough for ring 200 at the bound of 8 · (r + 1) offsets, which is 1608 entries.
    std::vector<int16> xs(8 * 202), ys(8 * 202);
    for (int32 r = 0; r <= 200; r++) {
        int32 count = get_circle(r, xs.data(), ys.data());
        // The Voronoi fixture sizes its ring arrays by this bound, so a longer ring would overrun
        // them.
        ASSERT_LE(count, 8 * (r + 1)) << r;
        std::set<std::pair<int, int>> got;
        for (int32 i = 0; i < count; i++) {
            ASSERT_TRUE(got.insert({xs[i], ys[i]}).second) << "twice in ring " << r;
            ASSERT_EQ((int)std::floor(std::sqrt((double)xs[i] * xs[i] + ys[i] * ys[i])), r);
        }
        int expected = 0;
        // The square reaches one step past r on each side, so it contains the whole ring.
        for (int x = -r - 1; x <= r + 1; x++)
            for (int y = -r - 1; y <= r + 1; y++)
                if ((int)std::floor(std::sqrt((double)(x * x + y * y))) == r)
                    expected++;
        // The offsets found are distinct and at the right distance, so an equal count proves that
        // none is missing.
        ASSERT_EQ(count, expected) << r;
    }
}

namespace {

// The work arrays and distance grids of CDP_voronoi_cells for W × H cells.
struct Voronoi
{
    // The tables hold raw pointers into the vectors and into the object itself. A copy would still
    // point at its source, so a Voronoi is used where it was built.
    Voronoi(int w, int h, std::vector<float> sx, std::vector<float> sy)
        : W(w), H(h), siteX(std::move(sx)), siteY(std::move(sy)), done(siteX.size()),
          counters(siteX.size()), nearestCells(w * h), secondCells(w * h),
          nearest(4, BRect(0, 0, w - 1, h - 1), nearestCells.data()),
          second(4, BRect(0, 0, w - 1, h - 1), secondCells.data())
    {
        // The radius of the last ring CDP_voronoi_cells can ask for, the diagonal rounded down: 15
        // for 13 × 9 cells, hence 128 entries.
        int ring = (int)std::sqrt((float)(w * w + h * h));
        ringX.resize(8 * (ring + 1));
        ringY.resize(8 * (ring + 1));
        // One more level of indirection for the plain arrays: inputs holds the addresses of these
        // pointers, while the grids go into outputs as descriptors.
        pointers[0] = siteX.data();
        pointers[1] = siteY.data();
        pointers[2] = done.data();
        pointers[3] = ringX.data();
        pointers[4] = ringY.data();
        pointers[5] = counters.data();
        for (int i = 0; i < 5; i++)
            inputs[i] = &pointers[i];
        outputs[0] = &pointers[5];
        outputs[1] = &nearest;
        outputs[2] = &second;
        parameters.number_of_cells = (int32)siteX.size();
    }

    BRect Run() { return CDP_voronoi_cells(inputs, outputs, &parameters); }

    // The squared periodic distance from site i to cell (x, y).
    double Distance(int i, int x, int y) const
    {
        // Takes the shorter way round on each axis. This holds for sites inside the grid, where
        // the plain difference stays below the period.
        double dx = std::fabs(x - siteX[i]), dy = std::fabs(y - siteY[i]);
        dx = std::min(dx, W - dx);
        dy = std::min(dy, H - dy);
        return dx * dx + dy * dy;
    }

    // Members are initialised in this order, which the constructor relies on: the sites come
    // before the arrays sized by them, and the cells before the descriptors that take their
    // addresses.
    int W, H;
    std::vector<float> siteX, siteY;
    std::vector<uint8> done;
    std::vector<int32> counters;
    std::vector<int16> ringX, ringY;
    std::vector<float> nearestCells, secondCells;
    TBC2DBuffer nearest, second;
    void* pointers[6];
    void* inputs[5];
    void* outputs[3];
    CDP_TextureParameters parameters;
};

} // namespace

// With a single site nothing may reach the second grid, so a cell visited twice through different
// images would show up there.
TEST(VoronoiCells, OneSiteIsNeverItsOwnSecond)
{
    Voronoi v(13, 9, {4.3f}, {2.6f});
    EXPECT_EQ(v.Run(), BRect(0, 0, 12, 8));
    for (int y = 0; y < v.H; y++) {
        for (int x = 0; x < v.W; x++) {
            EXPECT_NEAR(v.nearestCells[y * v.W + x], v.Distance(0, x, y), 1e-4) << x << ", " << y;
            // The starting value, 2 · (169 + 81) = 500, is exact in float and can be compared
            // without tolerance.
            EXPECT_EQ(v.secondCells[y * v.W + x], 2.0f * (13 * 13 + 9 * 9)) << x << ", " << y;
        }
    }
    // Each of the 117 cells is won exactly once.
    EXPECT_EQ(v.counters[0], 13 * 9);
    // The farthest offset kept is (6, 5), in ring 7, so ring 8 brings only misses and ends the
    // site.
    EXPECT_EQ(v.done[0], 1);
}

TEST(VoronoiCells, NearestAndSecondOfSeveralSites)
{
    Voronoi v(16, 12, {2.5f, 10.2f, 7.7f}, {3.1f, 8.4f, 1.2f});
    v.Run();
    int32 total = 0;
    for (int32 c : v.counters)
        total += c;
    // Only a lower bound: a cell that passes from one site to another is counted for both.
    EXPECT_GE(total, 16 * 12);
    for (int y = 0; y < v.H; y++) {
        for (int x = 0; x < v.W; x++) {
            std::vector<double> d;
            for (int i = 0; i < 3; i++)
                d.push_back(v.Distance(i, x, y));
            std::sort(d.begin(), d.end());
            EXPECT_NEAR(v.nearestCells[y * v.W + x], d[0], 1e-4) << x << ", " << y;
            EXPECT_NEAR(v.secondCells[y * v.W + x], d[1], 1e-4) << x << ", " << y;
        }
    }
}

namespace {

// A 3 × 2 grid of given distances and a 4 × 3 output.
struct TextureGrid
{
    // The roots give F1 = 1, 2, 0.5, 1, 1, 0 and F2 = 3, 3, 2, 1, 3, 0, so m is 2, 2.5, 1.25, 1,
    // 2, 0. The fourth cell lies on a border and the last has both distances 0.
    TextureGrid(float fill)
        : output(12, fill), nearestCells{1, 4, 0.25f, 1, 1, 0}, secondCells{9, 9, 4, 1, 9, 0},
          outputDescriptor(4, BRect(0, 0, 3, 2), output.data()),
          nearest(4, BRect(0, 0, 2, 1), nearestCells.data()),
          second(4, BRect(0, 0, 2, 1), secondCells.data()), profile(10, false)
    {
        // A falling ramp from 1 to 0.1, so each height tells which sample was read.
        for (int i = 0; i < 10; i++)
            profile.Envelope()[i] = 1 - i / 10.0f;
        inputs[0] = &outputDescriptor;
        inputs[1] = &nearest;
        inputs[2] = &second;
        inputs[3] = &profile;
        parameters.amplitude = 2;
        parameters.decay = 0.8f;
        parameters.writing_mode = 1;
    }

    std::vector<float> output, nearestCells, secondCells;
    TBC2DBuffer outputDescriptor, nearest, second;
    TBCEnvelopeUL profile;
    void* inputs[4];
    CDP_TextureParameters parameters;
};

} // namespace

TEST(VoronoiTextures, HeightsAndTiling)
{
    typedef BRect (*Texture)(void**, void**, void*);
    struct Case
    {
        const char* name;
        Texture texture;
        // The six grid heights for amplitude 2, decay 0.8.
        float heights[6];
    } cases[] = {
        // F1/m: 0.5, 0.8, 0.4, 1, 0.5, 0/0.
        {"square root decay",
         CDP_voronoi_texture_square_root_decay,
         {2 * std::sqrt(0.3f), 0, 2 * std::sqrt(0.4f), 0, 2 * std::sqrt(0.3f), 0}},
        {"lizard skin",
         CDP_voronoi_texture_lizard_skin,
         {2, 2 * 1.4142135f * std::sqrt(0.2f), 2, 0, 2, 0}},
        // Samples 1 - i/10 at i = F1/m · 10.
        {"general decay", CDP_voronoi_texture_general_decay, {1, 0, 2 * 0.6f, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old clay of 5 separates the modes: replacing must leave no trace of it, adding must
        // keep it exactly once.
        TextureGrid replaced(5);
        EXPECT_EQ(c.texture(replaced.inputs, nullptr, &replaced.parameters), BRect(0, 0, 3, 2));
        TextureGrid added(5);
        added.parameters.writing_mode = 0;
        c.texture(added.inputs, nullptr, &added.parameters);
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 4; x++) {
                // Column 3 repeats column 0 and row 2 repeats row 0.
                float expected = c.heights[(y % 2) * 3 + x % 3];
                EXPECT_NEAR(replaced.output[y * 4 + x], expected, 2e-3) << x << ", " << y;
                // Adding the finished first row to the old clay below would give 10 plus the
                // height here.
                float addedExpected = y < 2 ? 5 + expected : 5 + c.heights[x % 3];
                EXPECT_NEAR(added.output[y * 4 + x], addedExpected, 2e-3) << x << ", " << y;
            }
        }
        // An output without room for the repeated column writes nothing.
        TextureGrid small(5);
        // Three columns where the grid of three needs four. The vector keeps its 12 cells, so all
        // of them can be checked for a stray write.
        small.outputDescriptor.bounds = BRect(0, 0, 2, 2);
        EXPECT_EQ(c.texture(small.inputs, nullptr, &small.parameters), BRect(0, 0, 0, 0));
        for (float h : small.output)
            EXPECT_EQ(h, 5);
    }
}

TEST(VoronoiTextures, GeneralDecayStopsAtTheEndOfAShortProfile)
{
    TextureGrid grid(0);
    // Above 1 the decay no longer cuts off any cell with m > 0, so the zeros below can come only
    // from the end of the profile.
    grid.parameters.decay = 1.5f;
    // With bounds 0..19 the ten samples are read at F1/m · 20: 0.4 reads
    // sample 8, 0.5 and 0.8 would read 10 and 16.
    grid.profile.SetRight(19);
    CDP_voronoi_texture_general_decay(grid.inputs, nullptr, &grid.parameters);
    EXPECT_EQ(grid.output[0], 0);
    EXPECT_EQ(grid.output[1], 0);
    EXPECT_NEAR(grid.output[2], 2 * 0.2f, 2e-3);
}
