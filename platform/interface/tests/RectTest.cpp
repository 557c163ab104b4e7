/*
 * Checks rectangle and point arithmetic under the rule that a rectangle's right and bottom edges
 * belong to it. A table of pairs drives the tests of union, intersection and overlap, while the
 * other tests use single values. Nothing is shared between them except that constant table, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <Rect.h>

namespace {

struct RectPair
{
    BRect a;
    BRect b;
    // Holds the raw result even when the pair does not meet. The third row has left 10 and right
    // 9, which is an invalid rectangle, not an empty one at the origin.
    BRect intersection;
    BRect both;
    bool intersects;
};

// Inclusive edges: rectangles that share only an edge column still meet.
const RectPair kPairs[] = {
    {BRect(0, 0, 9, 9), BRect(5, 5, 20, 20), BRect(5, 5, 9, 9), BRect(0, 0, 20, 20), true},
    {BRect(0, 0, 9, 9), BRect(9, 0, 12, 9), BRect(9, 0, 9, 9), BRect(0, 0, 12, 9), true},
    {BRect(0, 0, 9, 9), BRect(10, 0, 12, 9), BRect(10, 0, 9, 9), BRect(0, 0, 12, 9), false},
    {BRect(-3, -3, 3, 3), BRect(-1, -1, 1, 1), BRect(-1, -1, 1, 1), BRect(-3, -3, 3, 3), true},
    {BRect(0, 0, 1, 1), BRect(0.5, 0.5, 0.5, 0.5), BRect(0.5, 0.5, 0.5, 0.5), BRect(0, 0, 1, 1),
     true},
};

TEST(RectTest, IntersectionUnionAndIntersects)
{
    for (const RectPair& pair : kPairs) {
        EXPECT_EQ(pair.a & pair.b, pair.intersection);
        EXPECT_EQ(pair.b & pair.a, pair.intersection);
        EXPECT_EQ(pair.a | pair.b, pair.both);
        EXPECT_EQ(pair.a.Intersects(pair.b), pair.intersects);
        // Ties the two answers together: an intersection is valid exactly when Intersects says
        // yes.
        EXPECT_EQ((pair.a & pair.b).IsValid(), pair.intersects);
    }
}

TEST(RectTest, InvalidRectanglesMeetNothing)
{
    // A default rectangle is invalid, and the checks try it on both sides of Intersects.
    BRect invalid;
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_FALSE(invalid.Intersects(BRect(-10, -10, 10, 10)));
    EXPECT_FALSE(BRect(-10, -10, 10, 10).Intersects(invalid));
    EXPECT_FALSE(invalid.Contains(BRect(0, 0, 0, 0)));
}

TEST(RectTest, ContainsIsInclusive)
{
    BRect r(0, 0, 9, 4);
    EXPECT_TRUE(r.Contains(BPoint(0, 0)));
    EXPECT_TRUE(r.Contains(BPoint(9, 4)));
    EXPECT_FALSE(r.Contains(BPoint(9.01f, 4)));
    EXPECT_FALSE(r.Contains(BPoint(-0.01f, 0)));
    EXPECT_TRUE(r.Contains(BRect(0, 0, 9, 4)));
    EXPECT_FALSE(r.Contains(BRect(0, 0, 10, 4)));
}

TEST(RectTest, MovingAndInsetting)
{
    BRect r(10, 20, 29, 49);
    // OffsetTo, OffsetBy and InsetBy change the object they are called on, so each works on a copy
    // and r stays as it was for the next line.
    EXPECT_EQ(BRect(r).OffsetTo(0, 0), BRect(0, 0, 19, 29));
    EXPECT_EQ(BRect(r).OffsetBy(-10, 5), BRect(0, 25, 19, 54));
    EXPECT_EQ(BRect(r).InsetBy(2, 3), BRect(12, 23, 27, 46));
    EXPECT_EQ(BRect(r).InsetBy(-1, -1), BRect(9, 19, 30, 50));
    EXPECT_EQ(r.OffsetToCopy(BPoint(1, 1)), BRect(1, 1, 20, 30));
    EXPECT_EQ(r, BRect(10, 20, 29, 49));
    EXPECT_FLOAT_EQ(r.Width(), 19);
    EXPECT_EQ(r.IntegerWidth(), 19);
    // A fractional width is rounded up: 2.5 gives 3.
    EXPECT_EQ(BRect(0, 0, 2.5f, 0).IntegerWidth(), 3);
}

TEST(PointTest, ArithmeticAndConstrain)
{
    BPoint p(3, 4);
    EXPECT_EQ(p + BPoint(1, 1), BPoint(4, 5));
    EXPECT_EQ(p - BPoint(3, 4), B_ORIGIN);
    EXPECT_NE(p, BPoint(3, 5));
    // Each coordinate is clamped on its own, so x goes from 3 to 2 while y stays 4.
    p.ConstrainTo(BRect(0, 0, 2, 10));
    EXPECT_EQ(p, BPoint(2, 4));
}

} // namespace
