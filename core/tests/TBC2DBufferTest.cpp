/*
 * Checks how a buffer descriptor turns a requested rectangle into the part it holds, a pointer to
 * that part's first cell and a step between rows. A caller walks the cells of one row, then adds
 * the step to reach the next. No test fills the arrays, since only addresses are compared.
 */
#include <gtest/gtest.h>

#include "TBC2DBuffer.h"

namespace {

struct PointerCase
{
    BRect request;
    BRect clipped;
    // Counted in cells as column plus 11 times row: x 2.5 and y 3.5 lie 3 columns and 4 rows from
    // -0.5, which gives 47.
    int32 firstIndex;
    // Cells to skip after a row, 11 less the clipped columns: -0.5 to 1.5 spans 3 columns and
    // leaves 8, the full width leaves 0.
    int32 step;
};

// A 11 x 11 clay-like grid at half-integers, bounds (-0.5, -0.5, 9.5, 9.5).
const PointerCase kClayCases[] = {
    // Aligned outwards to the surrounding grid points.
    {BRect(-0.3f, 0.2f, 1.2f, 1.7f), BRect(-0.5f, -0.5f, 1.5f, 2.5f), 0, 8},
    {BRect(2.5f, 3.5f, 2.5f, 3.5f), BRect(2.5f, 3.5f, 2.5f, 3.5f), 3 + 11 * 4, 10},
    {BRect(-100, -100, 100, 100), BRect(-0.5f, -0.5f, 9.5f, 9.5f), 0, 0},
    {BRect(4, 4, 6, 6), BRect(3.5f, 3.5f, 6.5f, 6.5f), 4 + 11 * 4, 7},
};

TEST(TBC2DBufferTest, ClayGridPointerAndStep)
{
    static float clay[11 * 11];
    TBC2DBuffer buffer(4, BRect(-0.5f, -0.5f, 9.5f, 9.5f), clay);
    for (const PointerCase& c : kClayCases) {
        void* first = nullptr;
        int32 step = -1;
        BRect clipped = buffer.PointerAndStep(c.request, &first, &step);
        EXPECT_EQ(clipped, c.clipped);
        EXPECT_EQ((float*)first, clay + c.firstIndex);
        EXPECT_EQ(step, c.step);
    }
}

TEST(TBC2DBufferTest, RectangleOutsideIsEmpty)
{
    static float clay[11 * 11];
    TBC2DBuffer buffer(4, BRect(-0.5f, -0.5f, 9.5f, 9.5f), clay);
    void* first;
    int32 step;
    BRect clipped = buffer.PointerAndStep(BRect(20, 20, 30, 30), &first, &step);
    EXPECT_FALSE(clipped.IsValid());
    // This one shares rows 2 to 3 with the buffer; missing it on the x axis alone is enough.
    clipped = buffer.PointerAndStep(BRect(-30, 2, -20, 3), &first, &step);
    EXPECT_FALSE(clipped.IsValid());
}

TEST(TBC2DBufferTest, IntegerGridWithNegativeOrigin)
{
    // A rubber-like buffer of 8-byte cells from -2 to 4 (7 cells a row).
    static double cells[7 * 6];
    TBC2DBuffer buffer(8, BRect(-2, -2, 4, 3), cells);
    void* first;
    int32 step;
    BRect clipped = buffer.PointerAndStep(BRect(0, 0, 2, 1), &first, &step);
    EXPECT_EQ(clipped, BRect(0, 0, 2, 1));
    // x 0 is 2 columns and y 0 is 2 rows from -2, so cell 16. A row takes 3 of its 7 cells, which
    // leaves a step of 4.
    EXPECT_EQ((double*)first, cells + 2 + 7 * 2);
    EXPECT_EQ(step, 4);

    REFBuffer reference(8, BRect(-2, -2, 4, 3), cells);
    void* referenceFirst;
    int32 referenceStep;
    EXPECT_EQ(reference.PointerAndStep(BRect(0, 0, 2, 1), &referenceFirst, &referenceStep),
              clipped);
    EXPECT_EQ(referenceFirst, first);
    EXPECT_EQ(referenceStep, step);
}

TEST(TBC2DBufferTest, DefaultDescriptorIsEmpty)
{
    TBC2DBuffer buffer;
    EXPECT_FALSE(buffer.bounds.IsValid());
}

} // namespace
