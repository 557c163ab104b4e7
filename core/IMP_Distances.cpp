/*
 * Fills a square table with whole-number distances from its centre, then turns a rectangle around
 * a brush centre into a start entry and a row skip for walking it. The constructor works out one
 * quadrant and mirrors it into the other three, and sets the members last, so a failure leaves the
 * empty initial state. The lookup is index arithmetic alone and needs a table that was built.
 */
#include "IMP_Distances.h"

#include <new>

namespace {

// Beyond this radius the corner entries (r * sqrt 2) no longer fit 16 bits.
const int32 kLargestRadius = 46340;

} // namespace

IMP_Distances::IMP_Distances(int32 radius) : m_radius(-1), m_dimensions(0), m_table(nullptr)
{
    if (radius < 0)
        radius = 0;
    if (radius > kLargestRadius)
        return;
    int32 dimensions = 2 * radius + 1;
    uint16* table = new (std::nothrow) uint16[(size_t)dimensions * (size_t)dimensions];
    if (table == nullptr)
        return;

    // Integer arithmetic only: along each row c is the floor of the root,
    // raised whenever dx^2 + dy^2 reaches (c + 1)^2.
    int64 r = radius;
    for (int64 dy = 0; dy <= r; dy++) {
        // At dx = 0 the root is exactly dy. For dy = 1, dx = 0, 1, 2 gives squares 1, 2, 5 and
        // entries 1, 1, 2.
        int64 c = dy;
        int64 threshold = (c + 1) * (c + 1);
        for (int64 dx = 0; dx <= r; dx++) {
            int64 square = dx * dx + dy * dy;
            while (square >= threshold) {
                c++;
                threshold = (c + 1) * (c + 1);
            }
            uint16 value = (uint16)c;
            table[(size_t)(r + dy) * dimensions + (size_t)(r + dx)] = value;
            table[(size_t)(r + dy) * dimensions + (size_t)(r - dx)] = value;
            table[(size_t)(r - dy) * dimensions + (size_t)(r + dx)] = value;
            table[(size_t)(r - dy) * dimensions + (size_t)(r - dx)] = value;
        }
    }

    m_radius = radius;
    m_dimensions = dimensions;
    m_table = table;
}

IMP_Distances::~IMP_Distances()
{
    delete[] m_table;
}

int32 IMP_Distances::DistancesPointerAndStep(BRect rect, float cx, float cy, uint16** entry,
                                             int32* step) const
{
    int32 dx = -(int32)(cx - rect.left);
    int32 dy = -(int32)(cy - rect.top);
    *entry = m_table + (intptr_t)(m_radius + dy) * m_dimensions + (m_radius + dx);
    // Both edges are inclusive: with radius 200 and columns 90 to 110, a row has 21 entries and
    // the step is 401 - 21 = 380.
    int32 perRow = (int32)(rect.right - rect.left) + 1;
    *step = m_dimensions - perRow;
    return perRow;
}
