/*
 * Clamps a point to a rectangle's edges, prints one, and defines the shared zero point.
 */
#include "Point.h"

#include <cstdio>

#include "Rect.h"

const BPoint B_ORIGIN(0, 0);

void BPoint::ConstrainTo(BRect rect)
{
    if (x < rect.left)
        x = rect.left;
    // Tested after left, so an invalid rect with right below left yields right.
    if (x > rect.right)
        x = rect.right;
    if (y < rect.top)
        y = rect.top;
    if (y > rect.bottom)
        y = rect.bottom;
}

void BPoint::PrintToStream() const
{
    std::printf("BPoint(x:%.2f, y:%.2f)\n", x, y);
}
