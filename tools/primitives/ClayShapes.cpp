#include "ClayPrimitives.h"

#include <cmath>

#include <TBC2DBuffer.h>
#include <pixels/FastMath.h>

#include "EllipsoidFootprint.h"

namespace {

// The number of cells of a clipped rectangle along one side; 0 for an empty
// one (the loops then do nothing).
inline int32 cell_count(float first, float last)
{
    if (last < first)
        return 0;
    return (int32)std::ceil(last - first) + 1;
}

} // namespace

BRect CDP_ellipsoid(void** inputs, void** /*outputs*/, void* parameter)
{
    const CDP_EllipsoidParameters& p = *(const CDP_EllipsoidParameters*)parameter;
    const TBC2DBuffer* clay = (const TBC2DBuffer*)inputs[0];

    if (p.writing_mode != 0 && p.writing_mode != 1)
        return BRect(0, 0, 0, 0);
    if (p.writing_mode == 1 && p.depth == 0)
        return BRect(0, 0, 0, 0);
    ellipsoid_footprint footprint;
    if (!compute_ellipsoid_footprint(p, &footprint))
        return BRect(0, 0, 0, 0);
    const float A = footprint.A;
    const float B = footprint.B;
    const float C = footprint.C;
    const float F = footprint.F;
    const float k1 = 1 / (p.l1 * p.l1);
    const float k2 = 1 / (p.l2 * p.l2);
    const float c = p.cosinus;
    const float s = p.sinus;

    // The cap's height at relative radius q is base + scale·sqrt(q): for a
    // bump the top of the ellipsoid lifted so that it reaches depth, for a
    // dent its bottom lowered the same way.
    float base, scale;
    if (p.depth >= 0) {
        base = p.depth - p.l3;
        scale = p.l3;
    } else {
        base = p.depth + p.l3;
        scale = -p.l3;
    }
    const bool bump = p.depth >= 0;
    const bool additive = p.writing_mode == 0;
    const float* rootTable = FM_GET_ROOT_TABLE();

    void* first;
    int32 step;
    BRect clipped = clay->PointerAndStep(p.rectangle, &first, &step);
    const int32 columns = cell_count(clipped.left, clipped.right);
    const int32 rows = cell_count(clipped.top, clipped.bottom);
    float* cell = (float*)first;

    // The clay points lie at half-integers; trunc(L + 0.5) - 0.5 is L itself
    // on that grid.
    const float X0 = (float)(int32)(clipped.left + 0.5f) - p.centre_x - 0.5f;
    float Y = (float)(int32)(clipped.top + 0.5f) - p.centre_y - 0.5f;
    for (int32 row = 0; row < rows; row++) {
        float X = X0;
        for (int32 column = 0; column < columns; column++) {
            if (A * X * X + B * X * Y + C * Y * Y <= F) {
                float a = c * X + s * Y;
                float b = c * Y - s * X;
                float q = 1 - a * a * k1 - b * b * k2;
                float v = base + scale * tsqrt(rootTable, q);
                if (additive)
                    *cell += v;
                else if (bump ? *cell < v : v < *cell)
                    *cell = v;
            }
            cell++;
            X += 1;
        }
        cell += step;
        Y += 1;
    }
    return clipped;
}

BRect CDP_scalene(void** inputs, void** /*outputs*/, void* parameter)
{
    const CDP_ScaleneParameters& p = *(const CDP_ScaleneParameters*)parameter;
    const TBC2DBuffer* clay = (const TBC2DBuffer*)inputs[0];

    void* first;
    int32 step;
    BRect clipped = clay->PointerAndStep(p.rectangle, &first, &step);
    const int32 n = p.number_of_verticies;
    if (n < 1)
        return clipped;
    const int32 columns = cell_count(clipped.left, clipped.right);
    const int32 rows = cell_count(clipped.top, clipped.bottom);
    float* cell = (float*)first;

    const float* directionX = p.direction_x;
    const float* directionY = p.direction_y;
    const float* normalX = p.edge_normal_x;
    const float* normalY = p.edge_normal_y;
    const float* edgeDistance = p.edge_distance;
    const float depth = p.depth;
    const float ratio = p.ratio;
    const float centreHeight = ratio > 0 ? depth * (1 - ratio) : depth;
    const bool bump = depth >= 0;
    const bool additive = p.writing_mode == 0;
    const float* reciprocalRootTable = FM_GET_RECIPROCAL_ROOT_TABLE();

    // Neighbouring cells almost always lie in the same sector, so the search
    // starts from the last one found, across rows too.
    int32 sector = 0;
    const float X0 = clipped.left - p.centre_x;
    float Y = clipped.top - p.centre_y;
    for (int32 row = 0; row < rows; row++) {
        float X = X0;
        for (int32 column = 0; column < columns; column++) {
            float v;
            bool inside = true;
            if (X == 0 && Y == 0) {
                v = centreHeight;
            } else {
                float w = trsqrt(reciprocalRootTable, X * X + Y * Y);
                float ux = X * w;
                float uy = Y * w;
                // The sector whose spoke k the direction has passed (or lies
                // on) while it has not reached spoke k + 1.
                int32 k = sector;
                for (int32 tries = 0; tries < 2 * n; tries++) {
                    int32 next = k + 1 == n ? 0 : k + 1;
                    if (directionX[k] * uy - directionY[k] * ux >= 0 &&
                        directionX[next] * uy - directionY[next] * ux < 0) {
                        sector = k;
                        break;
                    }
                    k = next;
                }
                float d = normalX[sector] * X + normalY[sector] * Y;
                float e = edgeDistance[sector];
                if (d > e) {
                    inside = false;
                    v = 0;
                } else {
                    float t = ratio * e <= d ? d / e : ratio;
                    v = depth * (1 - t);
                }
            }
            if (inside) {
                if (additive)
                    *cell += v;
                else if (bump ? *cell < v : v < *cell)
                    *cell = v;
            }
            cell++;
            X += 1;
        }
        cell += step;
        Y += 1;
    }
    return clipped;
}
