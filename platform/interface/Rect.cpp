/*
 * Implements rectangle arithmetic on four inclusive float edges. The By and To methods change the
 * rectangle and return it for chaining, while the Copy forms apply them to a copy. Nothing here
 * normalises the edges, so an operation may give an invalid rectangle, and callers check
 * IsValid().
 */
#include "Rect.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int32 BRect::IntegerWidth() const
{
    // Rounds a fractional width up: edges 0 and 9.5 give 10. Like Width(), this is one less than
    // the pixel count.
    return (int32)std::ceil(right - left);
}

int32 BRect::IntegerHeight() const
{
    return (int32)std::ceil(bottom - top);
}

BRect& BRect::InsetBy(float dx, float dy)
{
    // Negative amounts grow the rectangle; insetting by more than half the size makes it invalid.
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
    return *this;
}

BRect& BRect::OffsetBy(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

BRect& BRect::OffsetTo(float x, float y)
{
    // The far edges are computed first, since they need the old left and top to keep the size.
    right = x + (right - left);
    bottom = y + (bottom - top);
    left = x;
    top = y;
    return *this;
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    return copy.InsetBy(dx, dy);
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    return copy.OffsetBy(dx, dy);
}

BRect BRect::OffsetToCopy(float x, float y) const
{
    BRect copy(*this);
    return copy.OffsetTo(x, y);
}

bool BRect::Contains(BPoint point) const
{
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(BRect rect) const
{
    return IsValid() && rect.IsValid() && rect.left >= left && rect.right <= right &&
           rect.top >= top && rect.bottom <= bottom;
}

bool BRect::Intersects(BRect rect) const
{
    if (!IsValid() || !rect.IsValid())
        return false;
    // Edges are inclusive, so rectangles that share just an edge or a corner do intersect.
    return std::max(left, rect.left) <= std::min(right, rect.right) &&
           std::max(top, rect.top) <= std::min(bottom, rect.bottom);
}

BRect BRect::operator&(BRect other) const
{
    return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom));
}

BRect BRect::operator|(BRect other) const
{
    // Invalid operands are not skipped: the default rectangle joined with (10, 10, 20, 20) gives
    // (0, 0, 20, 20).
    return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                 std::max(bottom, other.bottom));
}

bool BRect::operator==(BRect other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

void BRect::PrintToStream() const
{
    std::printf("BRect(l:%.2f, t:%.2f, r:%.2f, b:%.2f)\n", left, top, right, bottom);
}
