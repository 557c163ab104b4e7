#pragma once

// The walk of the primitives that act along a stroke (RDP_translate,
// RDP_push); internal to the rubber primitives.

#include <algorithm>
#include <cmath>

#include "RubberPrimitiveSupport.h"

// The integer distance of an offset from the table, or R + 1 for an offset
// that lies beyond R along either axis (and so beyond the disc).
inline int32 rdp_table_distance(const IMP_Distances* distances, int32 R, int32 dx, int32 dy)
{
    if (dx < -R || dx > R || dy < -R || dy > R)
        return R + 1;
    const int32 radius = distances->Radius();
    return distances->Distances()[(intptr_t)(radius + dy) * distances->Dimensions() + radius + dx];
}

// Walks the capsule of radius R around the stroke from P = (px, py) to
// P + (vx, vy), |v| = m > 0, over the rubber buffer: a cell's distance k is
// the table distance from the start's cell before the start, from the end's
// cell beyond the end, and the truncated distance from the stroke's line
// beside it. Cells with k > R get the untouched marker, the others
// cell(x, y, k). Returns the processed rectangle (the stroke's box grown by
// R, clipped to the buffer). The centres must pass rdp_centre_cell.
template <typename CellFunction>
BRect rdp_walk_capsule(const RDP_Parameters* parameters, const TBC2DBuffer* buffer, int32 R,
                       float vx, float vy, float m, CellFunction cell)
{
    const float px = parameters->x;
    const float py = parameters->y;
    const float ex = px + vx;
    const float ey = py + vy;
    const float ux = vx / m;
    const float uy = vy / m;
    const int32 startCellX = (int32)std::floor(px), startCellY = (int32)std::floor(py);
    const int32 endCellX = (int32)std::floor(ex), endCellY = (int32)std::floor(ey);

    void* first;
    int32 bufferStep;
    BRect request(std::min(px, ex) - (float)R, std::min(py, ey) - (float)R,
                  std::max(px, ex) + (float)R, std::max(py, ey) + (float)R);
    BRect processed = buffer->PointerAndStep(request, &first, &bufferStep);
    const int32 columns = rdp_cell_count(processed.left, processed.right);
    const int32 rows = rdp_cell_count(processed.top, processed.bottom);
    const IMP_Distances* distances = parameters->distances;
    rubber_t* out = (rubber_t*)first;
    float y = processed.top;
    for (int32 row = 0; row < rows; row++) {
        const int32 cellY = (int32)y;
        float x = processed.left;
        for (int32 column = 0; column < columns; column++) {
            const float deltaX = x - px;
            const float deltaY = y - py;
            const float t = ux * deltaX + uy * deltaY;
            int32 k;
            if (t < 0) {
                k = rdp_table_distance(distances, R, (int32)x - startCellX, cellY - startCellY);
            } else if (t > m) {
                k = rdp_table_distance(distances, R, (int32)x - endCellX, cellY - endCellY);
            } else {
                // Beside the segment: the distance from its line.
                float across = std::fabs(-uy * deltaX + ux * deltaY);
                k = across < (float)(R + 1) ? (int32)across : R + 1;
            }
            if (k > R)
                out->x = RUBBER_CELL_UNTOUCHED;
            else
                *out = cell(x, y, k);
            out++;
            x += 1;
        }
        out += bufferStep;
        y += 1;
    }
    return processed;
}

// The common checks of a stroke primitive with the lists of RubberPrimitives.h:
// the brush radius (-1 when the call can do nothing: no table, samples,
// values or scratch, a stroke shorter than 0.01 or an end that is not
// finite) and the stroke's length m.
inline int32 rdp_stroke_radius(const RDP_Parameters* p, void** inputs, float* m)
{
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    const int32 R = rdp_brush_radius(envelope, p->distances);
    if (R < 0 || inputs[2] == nullptr || p->values == nullptr)
        return -1;
    const float vx = p->values[0];
    const float vy = p->values[1];
    *m = std::sqrt(vx * vx + vy * vy);
    if (!(*m >= 0.01))
        return -1;
    float startX, startY, endX, endY;
    if (!rdp_centre_cell(p->x, p->y, &startX, &startY) ||
        !rdp_centre_cell(p->x + vx, p->y + vy, &endX, &endY))
        return -1;
    return R;
}

// Moves the content of the stroke's capsule by (dx, dy) · envelope[k]: each
// cell takes the old rubber at c - (dx, dy) · envelope[k], k its distance
// from the stroke. The per-distance shifts go to the scratch table.
inline BRect rdp_shift_capsule(void** inputs, void** outputs, const RDP_Parameters* p, int32 R,
                               float m, float dx, float dy)
{
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const float* e = ((const TBCEnvelopeUL*)inputs[1])->Envelope();
    float* table = (float*)inputs[2];
    for (int32 k = 0; k <= R; k++) {
        table[2 * k] = dx * e[k];
        table[2 * k + 1] = dy * e[k];
    }
    return rdp_walk_capsule(p, (const TBC2DBuffer*)outputs[0], R, p->values[0], p->values[1], m,
                            [=](float x, float y, int32 k) {
                                return rdp_sample_rubber(rubber, x - table[2 * k],
                                                         y - table[2 * k + 1]);
                            });
}
