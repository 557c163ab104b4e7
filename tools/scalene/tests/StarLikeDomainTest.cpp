#include <cmath>

#include <gtest/gtest.h>

#include "StarLikeDomain.h"

namespace {

BPoint kTriangle[3] = {BPoint(0, -20), BPoint(17.32051f, 10), BPoint(-17.32051f, 10)};
BPoint kSquare[4] = {BPoint(-10, -10), BPoint(10, -10), BPoint(10, 10), BPoint(-10, 10)};

} // namespace

TEST(StarLikeDomain, ValidOnlyAroundAStarCentre)
{
    StarLikeDomain triangle(BPoint(0, 0), kTriangle, 3);
    EXPECT_EQ(triangle.InitStatus(), 0);
    EXPECT_EQ(triangle.CountVerticies(), 3);
    EXPECT_EQ(triangle.VertexAt(1), kTriangle[1]);
    EXPECT_EQ(triangle.VertexAt(3), BPoint(-200, -200));
    EXPECT_EQ(triangle.VertexAt(-1), BPoint(-200, -200));

    struct Case
    {
        BPoint point;
        bool star;
    } cases[] = {{BPoint(0, 0), true},           {BPoint(0, -19), true}, {BPoint(0, -20), false},
                 {BPoint(17.32051f, 10), false}, {BPoint(0, 10), false}, {BPoint(30, 0), false},
                 {BPoint(0, 9.9f), true}};
    for (const Case& c : cases)
        EXPECT_EQ(triangle.is_star_like(c.point), c.star) << c.point.x << ", " << c.point.y;

    StarLikeDomain outside(BPoint(40, 0), kTriangle, 3);
    EXPECT_EQ(outside.InitStatus(), -1);
    EXPECT_EQ(outside.VertexAt(0), BPoint(-200, -200));
    StarLikeDomain two(BPoint(0, 0), kTriangle, 2);
    EXPECT_EQ(two.InitStatus(), -1);
    EXPECT_EQ(two.CountVerticies(), 0);
    // The opposite order turns the other way: no centre is inside.
    BPoint reversed[3] = {kTriangle[2], kTriangle[1], kTriangle[0]};
    EXPECT_EQ(StarLikeDomain(BPoint(0, 0), reversed, 3).InitStatus(), -1);

    StarLikeDomain copy(&triangle);
    EXPECT_EQ(copy.InitStatus(), 0);
    EXPECT_EQ(copy.VertexAt(2), kTriangle[2]);
    EXPECT_EQ(copy.Centre(), BPoint(0, 0));
    StarLikeDomain copyOfInvalid(&outside);
    EXPECT_EQ(copyOfInvalid.InitStatus(), -1);
    EXPECT_EQ(copyOfInvalid.CountVerticies(), 0);
}

TEST(StarLikeDomain, MoveCentreStopsInside)
{
    StarLikeDomain square(BPoint(0, 0), kSquare, 4);
    EXPECT_EQ(square.MoveCentre(BPoint(5, -3)), 0);
    EXPECT_EQ(square.Centre(), BPoint(5, -3));
    EXPECT_EQ(square.MoveCentre(BPoint(5, 40)), 1);
    BPoint centre = square.Centre();
    EXPECT_EQ(centre.x, 5);
    EXPECT_GT(centre.y, 9.9f);
    EXPECT_LT(centre.y, 10);
    EXPECT_TRUE(square.is_star_like(centre));
}

TEST(StarLikeDomain, AddVertexInsertsTheMidpointOfTheEdgeBefore)
{
    StarLikeDomain triangle(BPoint(0, 0), kTriangle, 3);
    EXPECT_EQ(triangle.AddVertex(0, BPoint(99, 99)), 0);
    EXPECT_EQ(triangle.CountVerticies(), 4);
    EXPECT_EQ(triangle.VertexAt(0), BPoint(-17.32051f / 2, -5));
    EXPECT_EQ(triangle.VertexAt(1), kTriangle[0]);
    EXPECT_EQ(triangle.VertexAt(3), kTriangle[2]);
    EXPECT_EQ(triangle.AddVertex(4, BPoint()), -1);
    EXPECT_EQ(triangle.AddVertex(-1, BPoint()), -1);
    // Growing past the room it was made with.
    for (int i = 0; i < 40; i++)
        ASSERT_EQ(triangle.AddVertex((i * 7) % triangle.CountVerticies(), BPoint()), 0);
    EXPECT_EQ(triangle.CountVerticies(), 44);
    EXPECT_TRUE(triangle.is_star_like(0, 0));
}

// A vertex dragged across the spoke to a neighbour stops on the spoke,
// between 1 % and 99 % of the way; other moves go all the way.
TEST(StarLikeDomain, MoveVertexStopsAtTheNeighboursSpoke)
{
    struct Case
    {
        const char* name;
        int32 vertex;
        BPoint target;
        int32 result;
        BPoint expected;
    } cases[] = {
        {"free move", 1, BPoint(12, -8), 0, BPoint(12, -8)},
        // Vertex 1 (10, -10) down to (10, 30) meets the spoke to (10, 10)
        // half way.
        {"across the next spoke", 1, BPoint(10, 30), 1, BPoint(10, 10)},
        // Vertex 1 left across the spoke to (-10, -10), met at (-10, -10)
        // after 20 of 30.
        {"across the previous spoke", 1, BPoint(-20, -10), 1, BPoint(-10, -10)},
        {"almost no way", 1, BPoint(10, -10.0001f), 0, BPoint(10, -10.0001f)},
        {"bad index", 4, BPoint(0, 0), 2, BPoint(10, -10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StarLikeDomain square(BPoint(0, 0), kSquare, 4);
        EXPECT_EQ(square.MoveVertex(c.vertex, c.target), c.result);
        BPoint moved = square.VertexAt(c.vertex == 4 ? 1 : c.vertex);
        EXPECT_NEAR(moved.x, c.expected.x, 1e-4);
        EXPECT_NEAR(moved.y, c.expected.y, 1e-4);
    }
    // A move that ends on the spoke stops at 99 % of the way.
    StarLikeDomain square(BPoint(0, 0), kSquare, 4);
    EXPECT_EQ(square.MoveVertex(1, BPoint(10, 10)), 1);
    EXPECT_NEAR(square.VertexAt(1).y, -10 + 0.99f * 20, 1e-4);

    StarLikeDomain invalid(BPoint(50, 50), kSquare, 4);
    EXPECT_EQ(invalid.MoveVertex(0, BPoint(0, 0)), 2);
}

TEST(StarLikeDomain, CrossingParameterAlongTheMove)
{
    // Spoke from (0, 0) to (10, 0); a move from (2, 5) to (2, -15) meets it
    // at (2, 0), a quarter of the way.
    EXPECT_FLOAT_EQ(StarLikeDomain::get_t(0, 0, 10, 0, 2, 5, 2, -15), 0.25f);
    // Beyond the spoke's end, or parallel to it: no crossing.
    EXPECT_EQ(StarLikeDomain::get_t(0, 0, 10, 0, 12, 5, 12, -15), -1e8f);
    EXPECT_EQ(StarLikeDomain::get_t(0, 0, 10, 0, 2, 5, 8, 5), -1e8f);
    // Before the move starts or after it ends the parameter leaves [0, 1].
    EXPECT_FLOAT_EQ(StarLikeDomain::get_t(0, 0, 10, 0, 2, 5, 2, 10), -1.0f);
}
