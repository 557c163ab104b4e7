/*
 * Builds wrapping cellular height textures in two passes. CDP_voronoi_cells grows the integer
 * rings of get_circle around the sites and leaves the squared distances to the nearest and
 * second-nearest site in two grids. A texture routine then passes its height formula to
 * write_texture, which takes the roots and writes the clay. The grids must be filled before a
 * texture routine runs; all arrays belong to the caller.
 */
#include "ClayPrimitives.h"

#include <cmath>

#include <TBC2DBuffer.h>
#include <TBCEnvelopeUL.h>
#include <pixels/FastMath.h>

namespace {

// Columns (or rows) of a descriptor: its row length.
inline int32 grid_size(float first, float last)
{
    if (last < first)
        return 0;
    // Both bounds are element positions, so -0.5 to 3.5 gives 5, not 4.
    return (int32)std::ceil(last - first) + 1;
}

// Walks the distance grids and writes heights(F1, m) into the output, which
// is one column and one row larger so that the texture tiles: the first
// column repeats at the end of each row, the first row below the last.
template <typename Height>
BRect write_texture(void** inputs, const CDP_TextureParameters& p, Height height)
{
    const TBC2DBuffer* output = (const TBC2DBuffer*)inputs[0];
    const TBC2DBuffer* nearest = (const TBC2DBuffer*)inputs[1];
    const TBC2DBuffer* second = (const TBC2DBuffer*)inputs[2];
    const int32 W = grid_size(nearest->bounds.left, nearest->bounds.right);
    const int32 H = grid_size(nearest->bounds.top, nearest->bounds.bottom);
    const int32 outputWidth = grid_size(output->bounds.left, output->bounds.right);
    const int32 outputHeight = grid_size(output->bounds.top, output->bounds.bottom);
    // The grids are read as one unbroken run and the output is written up to column W and row H,
    // so the sizes must fit.
    if (W < 1 || H < 1 || outputWidth < W + 1 || outputHeight < H + 1 ||
        grid_size(second->bounds.left, second->bounds.right) != W ||
        grid_size(second->bounds.top, second->bounds.bottom) != H)
        return BRect(0, 0, 0, 0);

    const float* rootTable = FM_GET_ROOT_TABLE();
    const bool additive = p.writing_mode == 0;
    const float* nearestCell = (const float*)nearest->data;
    const float* secondCell = (const float*)second->data;
    float* row = (float*)output->data;
    for (int32 y = 0; y < H; y++) {
        float* cell = row;
        float firstValue = 0;
        for (int32 x = 0; x < W; x++) {
            float F1 = tsqrt(rootTable, *nearestCell++);
            float F2 = tsqrt(rootTable, *secondCell++);
            // On the border between two cells the mean equals F1.
            float m = (F1 + F2) / 2;
            float v = height(F1, m, rootTable);
            // In additive mode the first cell also holds the old clay, so the bare height is kept
            // for column W.
            if (x == 0)
                firstValue = v;
            if (additive)
                *cell += v;
            else
                *cell = v;
            cell++;
        }
        if (additive)
            *cell += firstValue;
        else
            *cell = firstValue;
        row += outputWidth;
    }
    // row has reached row H here; x runs to W to fill the corner too.
    float* firstRow = (float*)output->data;
    for (int32 x = 0; x <= W; x++)
        row[x] = firstRow[x];
    return output->bounds;
}

} // namespace

int32 get_circle(int32 r, int16* xs, int16* ys)
{
    if (r < 0)
        return 0;
    if (r == 0) {
        xs[0] = 0;
        ys[0] = 0;
        return 1;
    }
    // A point is in the ring when inner <= x² + y² < outer. For r = 1 the limits are 1 and 4, and
    // (0, 1), (1, 1), (1, 0) mirror to 2 + 4 + 2 = 8 offsets.
    const int32 inner = r * r;
    const int32 outer = (r + 1) * (r + 1);
    int32 count = 0;
    int32 x = 0;
    int32 y = r;
    while (x <= r) {
        xs[count] = (int16)x;
        ys[count++] = (int16)y;
        if (y > 0) {
            xs[count] = (int16)x;
            ys[count++] = (int16)-y;
        }
        if (x > 0) {
            xs[count] = (int16)-x;
            ys[count++] = (int16)y;
        }
        if (x > 0 && y > 0) {
            xs[count] = (int16)-x;
            ys[count++] = (int16)-y;
        }
        // The next column never has to look above this y: x + y >= r, so (x + 1, y + 1) has a
        // squared length of at least r² + 2r + 2, which is past outer.
        if (y > 0 && x * x + (y - 1) * (y - 1) >= inner) {
            y--;
        } else {
            x++;
            while (y > 0 && x * x + y * y >= outer)
                y--;
        }
    }
    return count;
}

BRect CDP_voronoi_cells(void** inputs, void** outputs, void* parameter)
{
    const CDP_TextureParameters& p = *(const CDP_TextureParameters*)parameter;
    const float* siteX = *(float**)inputs[0];
    const float* siteY = *(float**)inputs[1];
    uint8* done = *(uint8**)inputs[2];
    int16* ringX = *(int16**)inputs[3];
    int16* ringY = *(int16**)inputs[4];
    int32* counters = *(int32**)outputs[0];
    const TBC2DBuffer* nearestBuffer = (const TBC2DBuffer*)outputs[1];
    const TBC2DBuffer* secondBuffer = (const TBC2DBuffer*)outputs[2];

    const BRect bounds = nearestBuffer->bounds;
    const int32 N = p.number_of_cells;
    const int32 W = grid_size(bounds.left, bounds.right);
    const int32 H = grid_size(bounds.top, bounds.bottom);
    if (W < 1 || H < 1)
        return bounds;
    float* nearest = (float*)nearestBuffer->data;
    float* second = (float*)secondBuffer->data;

    for (int32 i = 0; i < N; i++) {
        done[i] = 0;
        counters[i] = 0;
    }
    // Above any squared periodic distance, so the first site to reach a cell takes it. With a
    // single site, second keeps this value everywhere.
    const float far = 2.0f * (float)(W * W + H * H);
    for (int32 i = 0; i < W * H; i++) {
        nearest[i] = far;
        second[i] = far;
    }

    // Periodic distances: an offset of half the grid or more is nearer the
    // other way round.
    const float halfWidth = 0.5f * (float)W;
    const float halfHeight = 0.5f * (float)H;
    const int32 lastRing = (int32)(1 + std::sqrt((float)(W * W + H * H)));
    int32 doneCount = 0;
    // All unfinished sites take ring r before any takes r + 1, so a cell tends to meet its near
    // sites first and distant ones retire early.
    for (int32 r = 0; r < lastRing && doneCount < N; r++) {
        const int32 ringSize = get_circle(r, ringX, ringY);
        for (int32 i = 0; i < N; i++) {
            if (done[i])
                continue;
            const float sx = siteX[i] - bounds.left;
            const float sy = siteY[i] - bounds.top;
            const int32 baseX = (int32)sx;
            const int32 baseY = (int32)sy;
            int32 misses = 0;
            for (int32 o = 0; o < ringSize; o++) {
                // Past half the grid a ring reaches cells around the other
                // side that a shorter offset reached already, at the same
                // periodic distance: counting them again would make the site
                // its own second-nearest. Each cell is taken once, through
                // the offset that is its nearest image.
                const float rawX = (float)(ringX[o] + baseX) - sx;
                const float rawY = (float)(ringY[o] + baseY) - sy;
                // Half-open, so the cell exactly opposite counts once: with W = 10 and sx = 1,
                // offset 5 is skipped and offset -5 is used. Skipped offsets are misses, or a ring
                // past half the grid could never retire its site.
                if (rawX < -halfWidth || rawX >= halfWidth || rawY < -halfHeight ||
                    rawY >= halfHeight) {
                    misses++;
                    continue;
                }
                // The remainder keeps the sign: -4 % 10 is -4, and adding W gives column 6.
                int32 cx = (ringX[o] + baseX) % W;
                if (cx < 0)
                    cx += W;
                int32 cy = (ringY[o] + baseY) % H;
                if (cy < 0)
                    cy += H;
                float dx = std::fabs((float)cx - sx);
                if (dx >= halfWidth)
                    dx -= (float)W;
                float dy = std::fabs((float)cy - sy);
                if (dy >= halfHeight)
                    dy -= (float)H;
                const float q = dx * dx + dy * dy;
                const int32 index = cx + cy * W;
                // Strict, so a tie leaves the holder in place and goes to second; both distances
                // are then equal.
                if (q < nearest[index]) {
                    second[index] = nearest[index];
                    nearest[index] = q;
                    // Counts cells taken at any time; a cell later lost to a nearer site is not
                    // subtracted.
                    counters[i]++;
                } else if (q < second[index]) {
                    second[index] = q;
                } else {
                    misses++;
                }
            }
            // One improvement, even of a second distance alone, keeps the site growing for another
            // ring.
            if (misses == ringSize) {
                done[i] = 1;
                doneCount++;
            }
        }
    }
    return bounds;
}

BRect CDP_voronoi_texture_square_root_decay(void** inputs, void** /*outputs*/, void* parameter)
{
    const CDP_TextureParameters& p = *(const CDP_TextureParameters*)parameter;
    const float amplitude = p.amplitude;
    const float decay = p.decay;
    return write_texture(inputs, p, [=](float F1, float m, const float* rootTable) {
        // Also catches m = 0 before the division. With decay 1, F1 = 3 and m = 4 the height is
        // amplitude · sqrt(0.25), half the amplitude.
        if (decay * m <= F1)
            return 0.0f;
        return amplitude * tsqrt(rootTable, decay - F1 / m);
    });
}

BRect CDP_voronoi_texture_lizard_skin(void** inputs, void** /*outputs*/, void* parameter)
{
    const CDP_TextureParameters& p = *(const CDP_TextureParameters*)parameter;
    const float amplitude = p.amplitude;
    return write_texture(inputs, p, [=](float F1, float m, const float* rootTable) {
        // The same as F1 < F2 / 3: a flat top around the site.
        if (F1 < m / 2)
            return amplitude;
        // Where both distances are 0 this is NaN, which the negated test below turns into height
        // 0.
        float t = 1 - F1 / m;
        // Continuous at F1 = m/2 (sqrt(2)·sqrt(1/2) = 1), 0 on the borders.
        if (!(t > 0.001))
            return 0.0f;
        return amplitude * 1.4142135f * tsqrt(rootTable, t);
    });
}

BRect CDP_voronoi_texture_general_decay(void** inputs, void** /*outputs*/, void* parameter)
{
    const CDP_TextureParameters& p = *(const CDP_TextureParameters*)parameter;
    const TBCEnvelopeUL* profile = (const TBCEnvelopeUL*)inputs[3];
    const float amplitude = p.amplitude;
    const float decay = p.decay;
    const float* envelope = profile->Envelope();
    // With no envelope, count 0 makes the range test below reject every position before envelope
    // is read.
    const int32 count = envelope != nullptr ? profile->Count() : 0;
    const float samples = 1 + profile->Right() - profile->Left();
    return write_texture(inputs, p, [=](float F1, float m, const float*) {
        if (decay * m <= F1)
            return 0.0f;
        // A profile shorter than decay·samples ends there: past its last
        // sample the height is 0.
        float position = F1 / m * samples;
        // Negated so that a NaN never reaches the index cast. With 101 samples and F1 / m = 0.75,
        // position 75.75 reads sample 75.
        if (!(position >= 0) || position >= (float)count)
            return 0.0f;
        return amplitude * envelope[(int32)position];
    });
}
