/*
 * Shifts the rubber along a brush stroke and stages the result for a capsule-shaped area: a half
 * disc at each end and a straight band between them. The displacement is worked out once, weighted
 * by the envelope into the scratch table for distances 0 to R, and then looked up per cell. A
 * cell's position along the stroke decides whether its distance is measured from the start cell,
 * the end cell or the line between them.
 */
#include "RubberPrimitives.h"

#include <algorithm>

#include "RubberPrimitiveSupport.h"

namespace {

// The integer distance of an offset from the table, or R + 1 for an offset
// that lies beyond R along either axis (and so beyond the disc).
inline int32 table_distance(const IMP_Distances* distances, int32 R, int32 dx, int32 dy)
{
    // Keeps the index inside the table, which reaches at least R from its middle entry at row and
    // column radius.
    if (dx < -R || dx > R || dy < -R || dy > R)
        return R + 1;
    const int32 radius = distances->Radius();
    return distances->Distances()[(intptr_t)(radius + dy) * distances->Dimensions() + radius + dx];
}

} // namespace

BRect RDP_translate(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    float* table = (float*)inputs[2];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    const int32 R = rdp_brush_radius(envelope, p->distances);
    if (R < 0 || table == nullptr || p->values == nullptr)
        return rdp_nothing(buffer);
    const float vx = p->values[0];
    const float vy = p->values[1];
    float limit = p->values[2];
    const float m = std::sqrt(vx * vx + vy * vy);
    // Written as a negation so that a length that is not a number is refused too; the divisions by
    // m below rely on this.
    if (!(m >= 0.01))
        return rdp_nothing(buffer);
    const float px = p->x;
    const float py = p->y;
    const float ex = px + vx;
    const float ey = py + vy;
    float startX, startY, endX, endY;
    if (!rdp_centre_cell(px, py, &startX, &startY) || !rdp_centre_cell(ex, ey, &endX, &endY))
        return rdp_nothing(buffer);
    const float ux = vx / m;
    const float uy = vy / m;

    // The content moves by a fifth of the stroke, the stroke taken no
    // longer than the limit; this keeps the displacement continuous in the
    // limit.
    if (!(limit >= 0))
        limit = 0;
    float dx, dy;
    if (limit < m) {
        dx = 0.2f * limit * ux;
        dy = 0.2f * limit * uy;
    } else {
        dx = 0.2f * vx;
        dy = 0.2f * vy;
    }
    const float* e = envelope->Envelope();
    for (int32 k = 0; k <= R; k++) {
        table[2 * k] = dx * e[k];
        table[2 * k + 1] = dy * e[k];
    }

    void* first;
    int32 bufferStep;
    BRect request(std::min(px, ex) - (float)R, std::min(py, ey) - (float)R,
                  std::max(px, ex) + (float)R, std::max(py, ey) + (float)R);
    BRect processed = buffer->PointerAndStep(request, &first, &bufferStep);
    const int32 columns = rdp_cell_count(processed.left, processed.right);
    const int32 rows = rdp_cell_count(processed.top, processed.bottom);
    const IMP_Distances* distances = p->distances;
    // These were already rounded down, so the cast is exact; casting -2.5 directly would give -2
    // instead of -3.
    const int32 startCellX = (int32)startX, startCellY = (int32)startY;
    const int32 endCellX = (int32)endX, endCellY = (int32)endY;
    rubber_t* out = (rubber_t*)first;
    float y = processed.top;
    for (int32 row = 0; row < rows; row++) {
        const int32 cellY = (int32)y;
        float x = processed.left;
        for (int32 column = 0; column < columns; column++) {
            const float deltaX = x - px;
            const float deltaY = y - py;
            // Distance along the stroke, in cells, as (ux, uy) has length 1. For v = (6, 8) and an
            // offset of (5, 0), t = 3 lies between 0 and m = 10, and the distance across is 4.
            const float t = ux * deltaX + uy * deltaY;
            int32 k;
            if (t < 0) {
                k = table_distance(distances, R, (int32)x - startCellX, cellY - startCellY);
            } else if (t > m) {
                k = table_distance(distances, R, (int32)x - endCellX, cellY - endCellY);
            } else {
                // Beside the segment: the distance from its line.
                float across = std::fabs(-uy * deltaX + ux * deltaY);
                // Compared before the cast, so large distances are never converted. With R = 5,
                // 5.9 still counts as 5 while 6 falls outside.
                k = across < (float)(R + 1) ? (int32)across : R + 1;
            }
            if (k > R)
                out->x = RUBBER_CELL_UNTOUCHED;
            else
                *out = rdp_sample_rubber(rubber, x - table[2 * k], y - table[2 * k + 1]);
            out++;
            x += 1;
        }
        out += bufferStep;
        y += 1;
    }
    return processed;
}
