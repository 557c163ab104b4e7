#pragma once

// Steps shared by the rubber primitives (and the brush radius the rubber
// tools space their dabs by); internal to the modules that carry them.

#include <cmath>

#include <IMP_Distances.h>
#include <Rubber.h>
#include <TBC2DBuffer.h>
#include <TBCEnvelopeUL.h>

#include "RDP_Parameters.h"

// The brush radius R: (int)(right - left) + 1 of the envelope, bounded by
// its last sample and by the distance table, which must hold every offset
// the disc looks up. -1 when there is nothing to work with.
inline int32 rdp_brush_radius(const TBCEnvelopeUL* envelope, const IMP_Distances* distances)
{
    if (envelope == nullptr || envelope->Envelope() == nullptr || envelope->Count() < 1)
        return -1;
    if (distances == nullptr || distances->Distances() == nullptr || distances->Radius() < 0)
        return -1;
    float span = envelope->Right() - envelope->Left();
    if (!(span > -1))
        return -1;
    int32 radius = span < 1e6f ? (int32)span + 1 : 1000000;
    if (radius > envelope->Count() - 1)
        radius = envelope->Count() - 1;
    if (radius > distances->Radius())
        radius = distances->Radius();
    return radius;
}

// The answer of a call that does nothing: (0, 0, 0, 0), with buffer cell
// (0, 0) marked untouched so that a write-back of that rectangle commits no
// stale value left from an earlier stroke.
inline BRect rdp_nothing(const TBC2DBuffer* buffer)
{
    void* first;
    int32 step;
    if (buffer != nullptr && buffer->data != nullptr) {
        BRect cell = buffer->PointerAndStep(BRect(0, 0, 0, 0), &first, &step);
        if (cell.IsValid())
            ((rubber_t*)first)->x = RUBBER_CELL_UNTOUCHED;
    }
    return BRect(0, 0, 0, 0);
}

// Cells along one side of a clipped rectangle; 0 for an empty one.
inline int32 rdp_cell_count(float first, float last)
{
    if (last < first)
        return 0;
    return (int32)std::ceil(last - first) + 1;
}

// Whether a brush centre can be worked with; the disc is centred on the
// centre's cell, the centre rounded down (also for negative coordinates, so
// that the disc stays whole on every side).
inline bool rdp_centre_cell(float x, float y, float* cellX, float* cellY)
{
    if (!(std::fabs(x) < 1e7f) || !(std::fabs(y) < 1e7f))
        return false;
    *cellX = std::floor(x);
    *cellY = std::floor(y);
    return true;
}

// The old rubber at the source position (sx, sy): the bilinear interpolation
// of the four cells around it, or the position itself outside the rubber.
// Cells one beyond the last row or column carry weight 0 and are not read.
inline rubber_t rdp_sample_rubber(const TBC2DBuffer* rubber, float sx, float sy)
{
    const BRect& bounds = rubber->bounds;
    if (!(sx >= bounds.left && sx <= bounds.right && sy >= bounds.top && sy <= bounds.bottom))
        return rubber_t{sx, sy};
    const int32 columns = (int32)std::ceil(bounds.right - bounds.left) + 1;
    const int32 rows = (int32)std::ceil(bounds.bottom - bounds.top) + 1;
    const float u = sx - bounds.left;
    const float v = sy - bounds.top;
    int32 ix = (int32)u;
    int32 iy = (int32)v;
    if (ix > columns - 1)
        ix = columns - 1;
    if (iy > rows - 1)
        iy = rows - 1;
    const float fx = u - (float)ix;
    const float fy = v - (float)iy;
    const int32 nextX = ix + 1 < columns ? 1 : 0;
    const int32 nextY = iy + 1 < rows ? columns : 0;
    const rubber_t* cell = (const rubber_t*)rubber->data + (intptr_t)iy * columns + ix;
    const rubber_t& c00 = cell[0];
    const rubber_t& c10 = cell[nextX];
    const rubber_t& c01 = cell[nextY];
    const rubber_t& c11 = cell[nextY + nextX];
    const float w00 = (1 - fx) * (1 - fy);
    const float w10 = fx * (1 - fy);
    const float w01 = (1 - fx) * fy;
    const float w11 = fx * fy;
    return rubber_t{w00 * c00.x + w10 * c10.x + w01 * c01.x + w11 * c11.x,
                    w00 * c00.y + w10 * c10.y + w01 * c01.y + w11 * c11.y};
}

// Walks the disc of radius R around the centre's cell over the rubber
// buffer: cells farther than R get the untouched marker, the others
// cell(x, y, k) with their position and integer distance k. Returns the
// processed rectangle.
template <typename CellFunction>
BRect rdp_walk_disc(const RDP_Parameters* parameters, const TBC2DBuffer* buffer, int32 R,
                    float centreX, float centreY, CellFunction cell)
{
    void* first;
    int32 bufferStep;
    BRect request(centreX - (float)R, centreY - (float)R, centreX + (float)R, centreY + (float)R);
    BRect processed = buffer->PointerAndStep(request, &first, &bufferStep);
    const int32 columns = rdp_cell_count(processed.left, processed.right);
    const int32 rows = rdp_cell_count(processed.top, processed.bottom);
    if (columns == 0 || rows == 0)
        return processed;
    uint16* entry;
    int32 entryStep;
    parameters->distances->DistancesPointerAndStep(processed, centreX, centreY, &entry, &entryStep);
    rubber_t* out = (rubber_t*)first;
    float y = processed.top;
    for (int32 row = 0; row < rows; row++) {
        float x = processed.left;
        for (int32 column = 0; column < columns; column++) {
            int32 k = *entry++;
            if (k > R)
                out->x = RUBBER_CELL_UNTOUCHED;
            else
                *out = cell(x, y, k);
            out++;
            x += 1;
        }
        out += bufferStep;
        entry += entryStep;
        y += 1;
    }
    return processed;
}
