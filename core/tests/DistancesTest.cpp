#include <gtest/gtest.h>

#include <cmath>

#include "Distances.h"
#include "IMP_Distances.h"
#include "UniformDeviates.h"

namespace {

uint16 at(const IMP_Distances& table, int32 dx, int32 dy)
{
    int32 r = table.Radius();
    return table.Distances()[(r + dy) * table.Dimensions() + (r + dx)];
}

TEST(DistancesTest, RadiusTwo)
{
    IMP_Distances table(2);
    EXPECT_EQ(table.Radius(), 2);
    EXPECT_EQ(table.Dimensions(), 5);
    struct Entry
    {
        int32 dx, dy;
        uint16 distance;
    };
    const Entry entries[] = {
        {0, 0, 0}, {2, 0, 2},  {-2, 0, 2}, {0, 2, 2}, {1, 1, 1},   {-1, -1, 1}, {1, -1, 1},
        {1, 2, 2}, {-1, 2, 2}, {2, -1, 2}, {2, 2, 2}, {-2, -2, 2}, {1, 0, 1},   {0, -1, 1},
    };
    for (const Entry& e : entries)
        EXPECT_EQ(at(table, e.dx, e.dy), e.distance) << e.dx << "," << e.dy;
}

TEST(DistancesTest, EveryEntryIsTheFloorOfTheRoot)
{
    IMP_Distances table(201);
    for (int32 dy = -201; dy <= 201; dy++)
        for (int32 dx = -201; dx <= 201; dx++)
            ASSERT_EQ(at(table, dx, dy), (uint16)std::floor(std::sqrt((double)(dx * dx + dy * dy))))
                << dx << "," << dy;
}

TEST(DistancesTest, PointerAndStep)
{
    IMP_Distances table(10);
    uint16* entry;
    int32 step;
    // A 5 x 3 rectangle whose first pixel is (-2, -1) from the centre.
    int32 perRow = table.DistancesPointerAndStep(BRect(3, 4, 7, 6), 5.5f, 5.2f, &entry, &step);
    EXPECT_EQ(perRow, 5);
    EXPECT_EQ(step, 21 - 5);
    EXPECT_EQ(entry, table.Distances() + (10 - 1) * 21 + (10 - 2));

    Distances other(10);
    uint16* otherEntry;
    int32 otherStep;
    EXPECT_EQ(
        other.GetDistancesPointerAndStep(BRect(3, 4, 7, 6), 5.5f, 5.2f, &otherEntry, &otherStep),
        5);
    EXPECT_EQ(otherStep, step);
    EXPECT_EQ(otherEntry - other.Table(), entry - table.Distances());
    EXPECT_EQ(other.Dimensions(), 21);
}

TEST(DistancesTest, ImpossibleRadii)
{
    IMP_Distances negative(-4);
    EXPECT_EQ(negative.Radius(), 0);
    EXPECT_EQ(negative.Dimensions(), 1);
    EXPECT_EQ(negative.Distances()[0], 0);
    IMP_Distances huge(100000);
    EXPECT_EQ(huge.Distances(), nullptr);
    EXPECT_EQ(huge.Radius(), -1);
}

// The published check values of psdes: (left, right) before the hash and
// the new (left, right) after it; the generator returns the right word.
TEST(UniformDeviatesTest, PseudoDesCheckValues)
{
    struct Check
    {
        uint32 left, right, hash;
    };
    const Check checks[] = {
        {1, 1, 0x509c0c23u},
        {1, 99, 0xa66cb41au},
        {99, 1, 0x64300984u},
        {99, 99, 0x59ba89ebu},
    };
    for (const Check& c : checks) {
        UniformDeviates deviates(c.left, c.right);
        EXPECT_EQ(deviates.RandomUint32(), c.hash);
    }
}

// Each value hashes (0, previous value + 1).
TEST(UniformDeviatesTest, SequenceChainsThroughTheState)
{
    UniformDeviates deviates(0, 0);
    uint32 first = deviates.RandomUint32();
    uint32 second = deviates.RandomUint32();
    UniformDeviates check(0, first + 1);
    EXPECT_EQ(second, check.RandomUint32());
    EXPECT_NE(first, second);

    deviates.Seed(0, 0);
    EXPECT_EQ(deviates.RandomUint32(), first);
    deviates.Seed(0, 0);
    EXPECT_EQ(deviates.RandomFloat(), (float)((double)first / 4294967296.0));
}

TEST(UniformDeviatesTest, FloatsStayBelowOne)
{
    // A state whose hash is within 2^-25 of 2^32 would round to 1.0f; search
    // a little for values close to the top instead of relying on one.
    UniformDeviates deviates(7, 7);
    for (int32 i = 0; i < 200000; i++) {
        float value = deviates.RandomFloat();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

} // namespace
