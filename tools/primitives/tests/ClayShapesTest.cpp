#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ClayField.h"
#include "ClayPrimitives.h"

namespace {

CDP_EllipsoidParameters ellipsoid(float cx, float cy, float depth, float cosinus = 1,
                                  float sinus = 0, int32 mode = 0)
{
    CDP_EllipsoidParameters p;
    p.centre_x = cx;
    p.centre_y = cy;
    p.l1 = 40;
    p.l2 = 30;
    p.l3 = 15;
    p.depth = depth;
    p.cosinus = cosinus;
    p.sinus = sinus;
    p.writing_mode = mode;
    p.rectangle = p.UpdateRectangle();
    return p;
}

// The cap's height at offset (X, Y) from the centre in double precision, or
// NAN outside the footprint; axis-aligned with l1 along (c, s).
double cap_height(double X, double Y, double depth, double c, double s)
{
    const double l1 = 40, l2 = 30, l3 = 15;
    double a = c * X + s * Y;
    double b = c * Y - s * X;
    double q = 1 - a * a / (l1 * l1) - b * b / (l2 * l2);
    double h = depth >= 0 ? depth : l3 + depth;
    double u = 2 * h / l3 - h * h / (l3 * l3);
    if (q < 1 - u)
        return NAN;
    return depth >= 0 ? depth - l3 + l3 * std::sqrt(q) : depth + l3 - l3 * std::sqrt(q);
}

} // namespace

TEST(Ellipsoid, FootprintRectangleFollowsTheLongAxis)
{
    const float w = 40 * std::sqrt(0.75f), e = 30 * std::sqrt(0.75f);
    struct Case
    {
        float cosinus, sinus, halfWidth, halfHeight;
    } cases[] = {{1, 0, w, e}, {0, 1, e, w}};
    for (const Case& c : cases) {
        BRect r = ellipsoid(50, 40, 7.5f, c.cosinus, c.sinus).rectangle;
        EXPECT_NEAR(r.left, 50 - c.halfWidth - 1, 1e-3);
        EXPECT_NEAR(r.right, 50 + c.halfWidth + 1, 1e-3);
        EXPECT_NEAR(r.top, 40 - c.halfHeight - 1, 1e-3);
        EXPECT_NEAR(r.bottom, 40 + c.halfHeight + 1, 1e-3);
    }
}

// The 40-30-15 cap of depth 7.5, as a bump, a dent, and turned upright:
// every cell against the formula, the centre exact, nothing outside touched.
TEST(Ellipsoid, CapMatchesTheFormulaInsideAndLeavesTheRestAlone)
{
    struct Case
    {
        float depth, cosinus, sinus;
    } cases[] = {{7.5f, 1, 0}, {-7.5f, 1, 0}, {7.5f, 0, 1}, {4, 0.6f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " axis " << c.cosinus);
        ClayField clay(120, 100, 1.0f);
        // A centre on a grid point, so that the middle cell is at offset 0.
        CDP_EllipsoidParameters p = ellipsoid(59.5f, 49.5f, c.depth, c.cosinus, c.sinus);
        BRect touched = CDP_ellipsoid(clay.inputs, nullptr, &p);
        EXPECT_EQ(touched, BRect(std::floor(p.rectangle.left - 0.5f) + 0.5f,
                                 std::floor(p.rectangle.top - 0.5f) + 0.5f,
                                 std::ceil(p.rectangle.right - 0.5f) + 0.5f,
                                 std::ceil(p.rectangle.bottom - 0.5f) + 0.5f));
        EXPECT_FLOAT_EQ(clay.At(59.5f, 49.5f), 1 + c.depth);
        int inside = 0;
        for (int j = 0; j < clay.height; j++) {
            for (int i = 0; i < clay.width; i++) {
                double X = i - 0.5 - 59.5, Y = j - 0.5 - 49.5;
                double expected = cap_height(X, Y, c.depth, c.cosinus, c.sinus);
                float value = clay.heights[(size_t)j * clay.width + i] - 1.0f;
                if (std::isnan(expected)) {
                    // Cells just outside the footprint may fall in by rounding
                    // and then hold (about) 0.
                    EXPECT_NEAR(value, 0, 0.05) << i << ", " << j;
                } else {
                    inside++;
                    EXPECT_NEAR(value, expected, 0.02) << i << ", " << j;
                }
            }
        }
        // About pi·34.6·26 cells for the upright caps.
        EXPECT_GT(inside, 1500);
    }
}

TEST(Ellipsoid, WritingModes)
{
    struct Case
    {
        float depth;
        int32 mode;
        int presses;
        float start;
        // The centre cell afterwards.
        float centre;
    } cases[] = {
        {7.5f, 0, 2, 0, 15},     // additive doubles
        {7.5f, 1, 2, 0, 7.5f},   // envelope: the second press changes nothing
        {7.5f, 1, 1, 10, 10},    // a bump never lowers higher clay
        {-7.5f, 1, 1, 0, -7.5f}, // a dent lowers
        {-7.5f, 1, 1, -9, -9},   // but never raises lower clay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " mode " << c.mode);
        ClayField clay(100, 100, c.start);
        CDP_EllipsoidParameters p = ellipsoid(49.5f, 49.5f, c.depth, 1, 0, c.mode);
        for (int i = 0; i < c.presses; i++)
            CDP_ellipsoid(clay.inputs, nullptr, &p);
        EXPECT_FLOAT_EQ(clay.At(49.5f, 49.5f), c.centre);
    }

    // After two envelope presses the whole field equals one additive press,
    // but for the cells at the rim that rounding puts a hair below 0.
    ClayField once(100, 100), twice(100, 100);
    CDP_EllipsoidParameters additive = ellipsoid(40, 45, 7.5f, 1, 0, 0);
    CDP_EllipsoidParameters envelope = ellipsoid(40, 45, 7.5f, 1, 0, 1);
    CDP_ellipsoid(once.inputs, nullptr, &additive);
    CDP_ellipsoid(twice.inputs, nullptr, &envelope);
    CDP_ellipsoid(twice.inputs, nullptr, &envelope);
    for (size_t i = 0; i < once.heights.size(); i++)
        ASSERT_EQ(std::max(once.heights[i], 0.0f), twice.heights[i]) << i;
}

TEST(Ellipsoid, NothingToWriteGivesTheZeroRectangle)
{
    struct Case
    {
        float depth;
        int32 mode;
        float l1;
    } cases[] = {
        {7.5f, 2, 40}, {7.5f, -1, 40}, {0, 1, 40}, {0, 0, 40}, {-20, 0, 40}, {7.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " mode " << c.mode);
        ClayField clay(100, 100, 0.25f);
        CDP_EllipsoidParameters p = ellipsoid(50, 50, c.depth, 1, 0, c.mode);
        p.l1 = c.l1;
        p.rectangle = p.UpdateRectangle();
        EXPECT_EQ(CDP_ellipsoid(clay.inputs, nullptr, &p), BRect(0, 0, 0, 0));
        for (float h : clay.heights)
            ASSERT_EQ(h, 0.25f);
    }
}

TEST(Ellipsoid, ShapeAtTheCornerIsClipped)
{
    ClayField clay(100, 100);
    CDP_EllipsoidParameters p = ellipsoid(0, 0, 7.5f);
    BRect touched = CDP_ellipsoid(clay.inputs, nullptr, &p);
    EXPECT_EQ(touched.left, -0.5f);
    EXPECT_EQ(touched.top, -0.5f);
    EXPECT_EQ(touched.right, 36.5f);
    EXPECT_EQ(touched.bottom, 27.5f);
    // A quarter of the cap: the corner cells are nearly full height.
    EXPECT_NEAR(clay.At(-0.5f, -0.5f), 7.5f, 0.02);
    EXPECT_NEAR(clay.At(0.5f, 0.5f), 7.5f, 0.02);
}

namespace {

// The default triangle of the Scalene tool: circumradius 20, apex up.
struct Triangle
{
    Triangle(float cx, float cy, float depth, float ratio, int32 mode)
    {
        x[0] = 0, y[0] = -20;
        x[1] = 17.3205f, y[1] = 10;
        x[2] = -17.3205f, y[2] = 10;
        p.centre_x = cx;
        p.centre_y = cy;
        p.depth = depth;
        p.ratio = ratio;
        p.number_of_verticies = 3;
        p.vertex_x = x;
        p.vertex_y = y;
        p.direction_x = dx;
        p.direction_y = dy;
        p.edge_distance = distance;
        p.edge_normal_x = nx;
        p.edge_normal_y = ny;
        p.writing_mode = mode;
        p.ComputeAdditionalParameters();
        p.rectangle = p.UpdateRectangle();
    }

    float x[3], y[3], dx[3], dy[3], distance[3], nx[3], ny[3];
    CDP_ScaleneParameters p;
};

} // namespace

TEST(Scalene, DerivedParametersOfTheTriangle)
{
    Triangle t(50, 50, 8, 0.5f, 0);
    const float normals[3][2] = {{0.8660254f, -0.5f}, {0, 1}, {-0.8660254f, -0.5f}};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(t.distance[i], 10, 1e-4);
        EXPECT_NEAR(t.nx[i], normals[i][0], 1e-6);
        EXPECT_NEAR(t.ny[i], normals[i][1], 1e-6);
        EXPECT_NEAR(std::hypot(t.dx[i], t.dy[i]), 1, 1e-6);
    }
    EXPECT_NEAR(t.dy[0], -1, 1e-6);
    BRect r = t.p.UpdateRectangle();
    EXPECT_NEAR(r.left, 50 - 17.3205f - 1, 1e-4);
    EXPECT_EQ(r.top, 50 - 20 - 1);
    EXPECT_NEAR(r.right, 50 + 17.3205f + 1, 1e-4);
    EXPECT_EQ(r.bottom, 50 + 10 + 1);
}

// The triangle pyramid against its gauge function: a convex polygon's
// sector edge is the one on which the cell's d/e is largest.
TEST(Scalene, PyramidOverTheTriangle)
{
    struct Case
    {
        float depth, ratio, cx, cy;
    } cases[] = {{8, 0.5f, 50, 50}, {8, 0, 49.5f, 49.5f}, {-6, 0.25f, 50.3f, 49.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " ratio " << c.ratio);
        Triangle t(c.cx, c.cy, c.depth, c.ratio, 0);
        ClayField clay(100, 100);
        CDP_scalene(clay.inputs, nullptr, &t.p);
        int plateau = 0;
        for (int j = 0; j < clay.height; j++) {
            for (int i = 0; i < clay.width; i++) {
                double X = i - 0.5 - c.cx, Y = j - 0.5 - c.cy;
                double gauge = 0;
                for (int k = 0; k < 3; k++)
                    gauge = std::max(gauge, (t.nx[k] * X + t.ny[k] * Y) / t.distance[k]);
                float value = clay.heights[(size_t)j * clay.width + i];
                if (std::fabs(gauge - 1) < 1e-3)
                    continue;
                if (gauge > 1) {
                    EXPECT_EQ(value, 0) << i << ", " << j;
                } else {
                    double expected = c.depth * (1 - std::max(gauge, (double)c.ratio));
                    EXPECT_NEAR(value, expected, 1e-3) << i << ", " << j;
                    if (gauge < c.ratio)
                        plateau++;
                }
            }
        }
        if (c.ratio == 0.5f) {
            EXPECT_GT(plateau, 50);
        }
        if (c.ratio == 0) {
            EXPECT_EQ(clay.At(49.5f, 49.5f), c.depth);
        }
    }
}

TEST(Scalene, WritingModeOtherThanZeroKeepsTheHigher)
{
    for (int32 mode : {1, 2, 7}) {
        Triangle t(50, 50, 8, 0.5f, mode);
        ClayField clay(100, 100, 5);
        CDP_scalene(clay.inputs, nullptr, &t.p);
        CDP_scalene(clay.inputs, nullptr, &t.p);
        // Nothing of the shape (at most 4) rises above 5.
        EXPECT_EQ(clay.At(49.5f, 49.5f), 5) << mode;
        // Outside every cell keeps 5.
        EXPECT_EQ(clay.At(0.5f, 0.5f), 5) << mode;
    }
    Triangle t(50, 50, 8, 0.5f, 0);
    ClayField clay(100, 100, 5);
    CDP_scalene(clay.inputs, nullptr, &t.p);
    EXPECT_EQ(clay.At(49.5f, 49.5f), 9);
}

TEST(Scalene, ShapeAtTheBorderIsClipped)
{
    Triangle t(2, 3, 8, 0.5f, 0);
    ClayField clay(50, 50);
    BRect touched = CDP_scalene(clay.inputs, nullptr, &t.p);
    EXPECT_EQ(touched, BRect(-0.5f, -0.5f, 20.5f, 14.5f));
    EXPECT_EQ(clay.At(1.5f, 2.5f), 4);
}
