/*
 * Finds where a rectangle lies in a buffer, for two descriptor classes that share one helper. The
 * helper aligns the rectangle to the buffer's grid, clips it, and derives the address and the row
 * step from the result.
 */
#include "TBC2DBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

BRect pointer_and_step(int32 elementSize, BRect bounds, void* data, BRect r, void** first,
                       int32* step)
{
    // The grid's fractional offset, sign kept.
    float fx = std::fmod(bounds.left, 1.0f);
    float fy = std::fmod(bounds.top, 1.0f);

    // With bounds.left = -0.5, fx is -0.5, so a left of 0.2 moves out to -0.5 and a right of 2.2
    // to 2.5.
    float left = std::floor(r.left - fx) + fx;
    float right = std::ceil(r.right - fx) + fx;
    float top = std::floor(r.top - fy) + fy;
    float bottom = std::ceil(r.bottom - fy) + fy;

    left = std::max(bounds.left, left);
    right = std::min(bounds.right, right);
    top = std::max(bounds.top, top);
    bottom = std::min(bounds.bottom, bottom);

    int32 rowLength = (int32)std::ceil(bounds.right - bounds.left) + 1;
    // Rows of 5 elements starting at (-0.5, -0.5) put (1.5, 0.5) at 2 + 5 * 1 = 7.
    int32 offset = (int32)(left - bounds.left) + rowLength * (int32)(top - bounds.top);
    *first = (char*)data + (intptr_t)offset * elementSize;
    *step = (int32)std::ceil(bounds.right - bounds.left) - (int32)std::ceil(right - left);
    return BRect(left, top, right, bottom);
}

} // namespace

TBC2DBuffer::TBC2DBuffer() : element_size(0), bounds(0, 0, -1, -1), data(nullptr) {}

// Keeps the pointer without copying or freeing the elements.
TBC2DBuffer::TBC2DBuffer(int32 elementSize, BRect bounds, void* data)
    : element_size(elementSize), bounds(bounds), data(data)
{
}

BRect TBC2DBuffer::PointerAndStep(BRect r, void** first, int32* step) const
{
    return pointer_and_step(element_size, bounds, data, r, first, step);
}

REFBuffer::REFBuffer() : element_size(0), bounds(0, 0, -1, -1), data(nullptr) {}

REFBuffer::REFBuffer(int32 elementSize, BRect bounds, void* data)
    : element_size(elementSize), bounds(bounds), data(data)
{
}

BRect REFBuffer::PointerAndStep(BRect r, void** first, int32* step) const
{
    return pointer_and_step(element_size, bounds, data, r, first, step);
}
