#include <cmath>

#include "Shading.h"
#include "ShadingKernels.h"

using namespace shading;

// A coefficient that stands out from both neighbours along a direction, by
// more than k_s / 2 each and on the same side of both (a spike up or a pit
// down), becomes their mean. The directions are tried in this order, the
// first that applies wins: (above-left, below-right), (above, below),
// (above-right, below-left), (left, right). A direction whose neighbours lie
// outside the buffer is skipped; neighbours outside the rectangle but inside
// the buffer are read. The filter works in place, row by row from the top,
// so the neighbours above and to the left are already filtered.
BRect SPhRP_filter_specular_coefficients(void**, void** outputs, void* parameters)
{
    const SPhRP_Parameters* p = (const SPhRP_Parameters*)parameters;
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];
    void* first;
    int32 step;
    BRect r = buffer->PointerAndStep(snap(p->rectangle), &first, &step);
    if (!r.IsValid())
        return r;
    const float threshold = p->MaterialProperties()->KS() / 2.0f;
    const int32 stride = column_count(buffer->bounds);
    const int32 bufferRows = row_count(buffer->bounds);
    const int32 left = (int32)(r.left - buffer->bounds.left);
    const int32 top = (int32)(r.top - buffer->bounds.top);
    const int32 columns = column_count(r);
    const int32 rows = row_count(r);
    float* data = (float*)buffer->data;

    // Neighbour offsets (dx, dy) of the first member of each pair; the other
    // is its mirror image.
    static const int32 kPairs[4][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}};
    for (int32 row = top; row < top + rows; row++) {
        for (int32 column = left; column < left + columns; column++) {
            float* c = data + (size_t)row * stride + column;
            for (const auto& pair : kPairs) {
                int32 dx = pair[0], dy = pair[1];
                if (column - std::abs(dx) < 0 || column + std::abs(dx) >= stride ||
                    row - std::abs(dy) < 0 || row + std::abs(dy) >= bufferRows)
                    continue;
                float a = c[dy * stride + dx];
                float b = c[-dy * stride - dx];
                float toA = *c - a;
                float toB = b - *c;
                if (toA * toB < 0.0f && std::fabs(toA) > threshold && std::fabs(toB) > threshold) {
                    *c = (a + b) / 2.0f;
                    break;
                }
            }
        }
    }
    return r;
}
