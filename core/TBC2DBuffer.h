#pragma once

#include <Rect.h>
#include <SupportDefs.h>

// Describes a 2D buffer to the processing routines: elements lie one unit
// apart between the first and last coordinates of bounds (a buffer whose
// bounds start at -0.5 has its elements at half-integers), rows of
// (int)ceil(right - left) + 1 elements without padding.
class TBC2DBuffer
{
public:
    // Bounds (0, 0, -1, -1); the other fields are unset.
    TBC2DBuffer();
    TBC2DBuffer(int32 elementSize, BRect bounds, void* data);

    // Aligns r outwards to the buffer's grid and clips it to the bounds.
    // Returns the clipped rectangle, the address of its first element and
    // the number of elements to skip after the last element of a row to
    // reach the first of the next. An empty result (right < left or
    // bottom < top) makes the callers' loops do nothing; first is then not
    // an element of the buffer and must not be read.
    BRect PointerAndStep(BRect r, void** first, int32* step) const;

    int32 element_size;
    BRect bounds;
    void* data;
};

// A second descriptor with the same fields and the same operation.
class REFBuffer
{
public:
    REFBuffer();
    REFBuffer(int32 elementSize, BRect bounds, void* data);

    BRect PointerAndStep(BRect r, void** first, int32* step) const;

    int32 element_size;
    BRect bounds;
    void* data;
};
