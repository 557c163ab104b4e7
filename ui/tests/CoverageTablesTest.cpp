/*
 * Checks the integer coverage tables for antialiased edges, discs and lines. ConeCoverage works
 * out the coverage of a half-plane or a disc by numerical integration, with nodes and weights
 * prepared in its constructor, and the half-plane and radius tables must agree with it to half a
 * level. Rows in kGivenRows are compared exactly instead and skipped in that comparison. The other
 * tests cover handing the tables to a caller, the copy shared by the whole process, and the line
 * table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pixels/CoverageTables.h"

namespace {

// The cone-filter rule the tables follow, computed independently: a pixel
// seen through a cone of radius 1 and volume 1; coverage of a region =
// 6 x integral over r in [0, 1] of r (1 - r) x (fraction of the circle of
// radius r around the pixel centre inside the region).
class ConeCoverage
{
public:
    // Finds the 64 Gauss-Legendre nodes on [-1, 1] as the roots of the Legendre polynomial of
    // degree n, each by Newton's method, and the weight that belongs to each.
    ConeCoverage()
    {
        const int n = 64;
        for (int i = 1; i <= n; i++) {
            // The cosine is a close estimate of the i-th root, which makes Newton's method settle
            // on that root and not on a neighbour.
            double x = std::cos(M_PI * (i - 0.25) / (n + 0.5));
            double derivative = 0;
            for (int step = 0; step < 100; step++) {
                double p0 = 1, p1 = x;
                // Builds the polynomial by its three-term recurrence; afterwards p1 holds degree n
                // at x and p0 degree n - 1, which the derivative below needs.
                for (int k = 2; k <= n; k++) {
                    double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                derivative = n * (x * p1 - p0) / (x * x - 1);
                double dx = p1 / derivative;
                x -= dx;
                // The limit of 100 steps ends the search even if rounding keeps dx above this
                // bound.
                if (std::fabs(dx) < 1e-15)
                    break;
            }
            m_nodes.push_back(x);
            // Uses the derivative from the last Newton step, which is why it is declared outside
            // that loop.
            m_weights.push_back(2 / ((1 - x * x) * derivative * derivative));
        }
    }

    // d is the distance from the pixel centre to an edge with the half-plane beyond it. Circles
    // smaller than d do not reach it, so the integral starts at d. At d = 0 half of each circle is
    // inside, and as r (1 - r) integrates to 1/6, the factor 6 gives 0.5, or 128 of 256. The fmin
    // keeps rounding from pushing the argument of acos above 1, which would give NaN.
    double HalfPlane(double d) const
    {
        return 6 *
               Integrate(
                   [d](double r) { return r * (1 - r) * std::acos(std::fmin(1, d / r)) / M_PI; }, d,
                   1);
    }

    double Disk(double radius, double distance) const
    {
        auto arc = [&](double r) {
            if (distance == 0)
                return r < radius ? 1.0 : 0.0;
            // The law of cosines gives half the angle of the arc inside the disc: radius, distance
            // and r all 1 give c = 0.5, 60 degrees, so a third of the circle. At -1 or below the
            // circle is wholly inside, at 1 or above wholly outside. Distance 0 is handled first
            // because it would divide by zero.
            double c = (distance * distance + r * r - radius * radius) / (2 * distance * r);
            return c <= -1 ? 1.0 : c >= 1 ? 0.0 : std::acos(c) / M_PI;
        };
        // The arc fraction has kinks at the radii where the circle starts or stops crossing the
        // disc's edge. Integrating between them keeps each piece smooth: radius 5 at distance 4.5
        // is split at 0.5.
        std::vector<double> cuts = {0};
        for (double p : {std::fabs(distance - radius), distance + radius})
            if (p > 0 && p < 1)
                cuts.push_back(p);
        cuts.push_back(1);
        std::sort(cuts.begin(), cuts.end());
        double sum = 0;
        for (size_t i = 0; i + 1 < cuts.size(); i++)
            sum += Integrate([&](double r) { return r * (1 - r) * arc(r); }, cuts[i], cuts[i + 1]);
        return 6 * sum;
    }

private:
    // Gauss-Legendre after a cosine substitution that gathers the nodes at
    // both ends, where the arc fraction has square-root kinks.
    template <typename F> double Integrate(F f, double a, double b) const
    {
        double total = 0;
        for (size_t i = 0; i < m_nodes.size(); i++) {
            double t = (m_nodes[i] + 1) / 2;
            double r = a + (b - a) * (1 - std::cos(M_PI * t)) / 2;
            // The derivative of r by t; the 0.5 in the sum accounts for shrinking [-1, 1] to [0,
            // 1].
            double dr = (b - a) * M_PI * std::sin(M_PI * t) / 2;
            total += m_weights[i] * 0.5 * f(r) * dr;
        }
        return total;
    }

    std::vector<double> m_nodes;
    std::vector<double> m_weights;
};

struct GivenRow
{
    const int32* table;
    int32 index;
    int32 value;
};

// The published rows; where the rule gives another value the row wins.
const GivenRow kGivenRows[] = {
    {gupta_sproull_table_halfplane_precalc255, 0, 128},
    {gupta_sproull_table_halfplane_precalc255, 25, 105},
    {gupta_sproull_table_halfplane_precalc255, 50, 83},
    {gupta_sproull_table_halfplane_precalc255, 100, 44},
    {gupta_sproull_table_halfplane_precalc255, 150, 18},
    {gupta_sproull_table_halfplane_precalc255, 200, 4},
    {gupta_sproull_table_halfplane_precalc255, 230, 1},
    {gupta_sproull_table_halfplane_precalc255, 231, 0},
    {gupta_sproull_table_radius1_precalc255, 0, 255},
    {gupta_sproull_table_radius1_precalc255, 100, 228},
    {gupta_sproull_table_radius1_precalc255, 200, 155},
    {gupta_sproull_table_radius1_precalc255, 255, 107},
    {gupta_sproull_table_radius1_precalc255, 300, 70},
    {gupta_sproull_table_radius1_precalc255, 400, 15},
    {gupta_sproull_table_radius5_precalc255, 0, 255},
    {gupta_sproull_table_radius5_precalc255, 100, 238},
    {gupta_sproull_table_radius5_precalc255, 200, 173},
    {gupta_sproull_table_radius5_precalc255, 255, 124},
    {gupta_sproull_table_radius5_precalc255, 300, 83},
    {gupta_sproull_table_radius5_precalc255, 400, 18},
};

// Compares table addresses, not contents, so callers must pass the named arrays themselves.
bool is_given(const int32* table, int32 index)
{
    for (const GivenRow& row : kGivenRows)
        if (row.table == table && row.index == index)
            return true;
    return false;
}

// Entry k is the table for radius k + 1, and the tests below index it that way.
const int32* const kRadiusTables[] = {
    gupta_sproull_table_radius1_precalc255, gupta_sproull_table_radius2_precalc255,
    gupta_sproull_table_radius3_precalc255, gupta_sproull_table_radius4_precalc255,
    gupta_sproull_table_radius5_precalc255, gupta_sproull_table_radius6_precalc255,
    gupta_sproull_table_radius7_precalc255, gupta_sproull_table_radius8_precalc255,
    gupta_sproull_table_radius9_precalc255, gupta_sproull_table_radius10_precalc255,
};

TEST(CoverageTablesTest, GivenRows)
{
    for (const GivenRow& row : kGivenRows)
        EXPECT_EQ(row.table[row.index], row.value) << "index " << row.index;
    for (int32 i = 231; i < kHalfPlaneTableSize; i++)
        EXPECT_EQ(gupta_sproull_table_halfplane_precalc255[i], 0) << i;
}

TEST(CoverageTablesTest, OtherEntriesFollowTheConeFilterRule)
{
    ConeCoverage cone;
    const int32* half = gupta_sproull_table_halfplane_precalc255;
    // Index i is a distance of i / 255 pixel. Coverage is scaled by 256 here but by 255 in the
    // radius tables.
    for (int32 i = 0; i < kHalfPlaneTableSize; i++) {
        if (is_given(half, i))
            continue;
        // Rounded to the nearest; no exact value lies within 1e-3 of a half.
        EXPECT_NEAR(half[i], cone.HalfPlane(i / 255.0) * 256, 0.5) << "half-plane " << i;
    }
    for (int32 radius = 1; radius <= kRadiusTableCount; radius++) {
        const int32* table = kRadiusTables[radius - 1];
        for (int32 i = 0; i < kRadiusTableSize; i++) {
            if (is_given(table, i))
                continue;
            // Index 0 puts the pixel centre one pixel inside the edge, 255 on it and 510 one pixel
            // outside. On the edge, radius 1 gives 107 and radius 5 gives 124, nearer to half as
            // the edge gets flatter.
            ASSERT_NEAR(table[i], cone.Disk(radius, radius - 1 + i / 255.0) * 255, 0.5)
                << "radius " << radius << " index " << i;
        }
        // Falls monotonically from 255 to 0, reached near 485.
        EXPECT_EQ(table[0], 255);
        for (int32 i = 1; i < kRadiusTableSize; i++)
            ASSERT_LE(table[i], table[i - 1]) << "radius " << radius << " index " << i;
        EXPECT_GT(table[470], 0);
        EXPECT_EQ(table[490], 0);
    }
}

TEST(CoverageTablesTest, InitializeCopiesOnlyForSize255)
{
    // Filled with -1, which differs from the table's first entry of 128, so an untouched buffer
    // can be told from a filled one.
    std::vector<int32> copy(255, -1);
    const int32* addresses[10] = {};
    InitializeGuptaSproull(copy.data(), addresses, 100);
    EXPECT_EQ(copy[0], -1) << "other sizes change nothing";
    EXPECT_EQ(addresses[0], nullptr);
    InitializeGuptaSproull(copy.data(), addresses, 255);
    EXPECT_EQ(copy, std::vector<int32>(gupta_sproull_table_halfplane_precalc255,
                                       gupta_sproull_table_halfplane_precalc255 + 255));
    // The radius tables are handed out by address, while the half-plane table is copied into the
    // caller's buffer.
    for (int32 i = 0; i < 10; i++)
        EXPECT_EQ(addresses[i], kRadiusTables[i]);
}

TEST(CoverageTablesTest, PreparedOncePerProcess)
{
    prepare_gupta_sproull_tables();
    int32* copy = get_gupta_sproull_table_halfplane();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[25], 105);
    // Compares pointers: a later request must return the existing copy, not a new one.
    EXPECT_EQ(allocate_gupta_sproull_table_halfplane(255), copy) << "made once";
    prepare_gupta_sproull_tables();
    EXPECT_EQ(get_gupta_sproull_table_halfplane(), copy);
    const int32* const* radius = get_gupta_sproull_radius_tables();
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius[4], gupta_sproull_table_radius5_precalc255);
}

TEST(CoverageTablesTest, LineTable)
{
    const int32* line = get_gupta_sproull_line_table();
    // 255 - floor(255 i / 192).
    EXPECT_EQ(line[0], 255);
    // 255 x 96 / 192 is 127.5, floored to 127, which leaves 128. The last entry stays at 2 because
    // the ramp would reach 0 only at index 192.
    EXPECT_EQ(line[96], 128);
    EXPECT_EQ(line[128], 85);
    EXPECT_EQ(line[191], 2);
}

} // namespace
