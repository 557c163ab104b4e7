#include "RubberPrimitives.h"

#include <algorithm>

#include "RubberPrimitiveSupport.h"

// Two passes of a box mean over the displacement (rubber - cell) around the
// disc: the rows first, each cell's row mean kept in the scratch, then the
// columns, with a running sum of those row means per column. The sums are
// in double so that a field that is even (the identity, a uniform shift)
// comes back exactly. Near the rubber's edge the box is cut off and the mean
// taken over the cells that remain.
BRect RDP_smooth(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    float* scratch = (float*)inputs[2];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    const int32 R = rdp_brush_radius(envelope, p->distances);
    float centreX, centreY;
    if (R < 0 || scratch == nullptr || p->values == nullptr ||
        !rdp_centre_cell(p->x, p->y, &centreX, &centreY))
        return rdp_nothing(buffer);
    float amount = p->values[0];
    if (!(amount >= 0))
        amount = 0;
    if (amount > 1)
        amount = 1;
    const float reach = p->values[1];
    const int32 h = reach >= 1 ? (int32)std::min(reach, (float)R + 1) : 1;

    void* first;
    int32 bufferStep;
    BRect processed = buffer->PointerAndStep(
        BRect(centreX - (float)R, centreY - (float)R, centreX + (float)R, centreY + (float)R),
        &first, &bufferStep);
    const int32 columns = rdp_cell_count(processed.left, processed.right);
    const int32 rows = rdp_cell_count(processed.top, processed.bottom);
    if (columns == 0 || rows == 0)
        return processed;

    // Rubber cells, counted from the rubber's first row and column.
    const BRect& bounds = rubber->bounds;
    const int32 rubberColumns = rdp_cell_count(bounds.left, bounds.right);
    const int32 rubberRows = rdp_cell_count(bounds.top, bounds.bottom);
    const int32 left = (int32)(processed.left - bounds.left);
    const int32 top = (int32)(processed.top - bounds.top);
    const int32 firstRow = std::max<int32>(0, top - h);
    const int32 lastRow = std::min<int32>(rubberRows - 1, top + rows - 1 + h);
    const rubber_t* cells = (const rubber_t*)rubber->data;

    // Row means: (lastRow - firstRow + 1) rows of columns (x, y) pairs.
    float* rowMeans = scratch;
    for (int32 row = firstRow; row <= lastRow; row++) {
        const rubber_t* line = cells + (intptr_t)row * rubberColumns;
        const double cellY = bounds.top + row;
        float* mean = rowMeans + (intptr_t)(row - firstRow) * columns * 2;
        int32 from = std::max<int32>(0, left - h);
        int32 to = std::min<int32>(rubberColumns - 1, left + h);
        double sumX = 0, sumY = 0;
        for (int32 i = from; i <= to; i++) {
            sumX += (double)line[i].x - (bounds.left + i);
            sumY += (double)line[i].y - cellY;
        }
        for (int32 column = 0; column < columns; column++) {
            const int32 centre = left + column;
            if (column > 0) {
                if (centre + h < rubberColumns) {
                    to = centre + h;
                    sumX += (double)line[to].x - (bounds.left + to);
                    sumY += (double)line[to].y - cellY;
                }
                if (centre - h - 1 >= 0) {
                    const int32 gone = centre - h - 1;
                    sumX -= (double)line[gone].x - (bounds.left + gone);
                    sumY -= (double)line[gone].y - cellY;
                    from = gone + 1;
                }
            }
            const double count = to - from + 1;
            mean[2 * column] = (float)(sumX / count);
            mean[2 * column + 1] = (float)(sumY / count);
        }
    }

    // Column sums of the row means over the rows of the box, moved down one
    // row at a time.
    double* columnSums = (double*)(rowMeans + (intptr_t)(lastRow - firstRow + 1) * columns * 2);
    int32 from = std::max<int32>(firstRow, top - h);
    int32 to = std::min<int32>(lastRow, top + h);
    for (int32 column = 0; column < columns; column++) {
        double sumX = 0, sumY = 0;
        for (int32 row = from; row <= to; row++) {
            const float* mean = rowMeans + (intptr_t)(row - firstRow) * columns * 2;
            sumX += mean[2 * column];
            sumY += mean[2 * column + 1];
        }
        columnSums[2 * column] = sumX;
        columnSums[2 * column + 1] = sumY;
    }

    uint16* entry;
    int32 entryStep;
    p->distances->DistancesPointerAndStep(processed, centreX, centreY, &entry, &entryStep);
    const float* e = envelope->Envelope();
    rubber_t* out = (rubber_t*)first;
    for (int32 row = 0; row < rows; row++) {
        const int32 centre = top + row;
        if (row > 0) {
            const float* added = nullptr;
            const float* removed = nullptr;
            if (centre + h <= lastRow) {
                to = centre + h;
                added = rowMeans + (intptr_t)(to - firstRow) * columns * 2;
            }
            if (centre - h - 1 >= firstRow) {
                removed = rowMeans + (intptr_t)(centre - h - 1 - firstRow) * columns * 2;
                from = centre - h;
            }
            for (int32 column = 0; column < 2 * columns; column++) {
                if (added != nullptr)
                    columnSums[column] += added[column];
                if (removed != nullptr)
                    columnSums[column] -= removed[column];
            }
        }
        const double count = to - from + 1;
        const rubber_t* in = cells + (intptr_t)centre * rubberColumns + left;
        const float y = bounds.top + centre;
        for (int32 column = 0; column < columns; column++) {
            const int32 k = *entry++;
            if (k > R) {
                out->x = RUBBER_CELL_UNTOUCHED;
            } else {
                const float x = processed.left + column;
                const float w = amount * e[k];
                const float meanX = (float)(columnSums[2 * column] / count);
                const float meanY = (float)(columnSums[2 * column + 1] / count);
                const float shiftX = in[column].x - x;
                const float shiftY = in[column].y - y;
                // From the old value, so that a weight of 0 keeps it exactly.
                out->x = in[column].x + w * (meanX - shiftX);
                out->y = in[column].y + w * (meanY - shiftY);
            }
            out++;
        }
        out += bufferStep;
        entry += entryStep;
    }
    return processed;
}
