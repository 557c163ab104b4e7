#pragma once

// How Matter's render stages share a large rectangle out to the
// RenderWorkers pool: in pieces of whole rows, each piece rendered as one
// call would render it, so a shared render gives the same pixels as one
// call. Internal to the core.

#include <algorithm>
#include <cmath>

#include <Rect.h>
#include <SupportDefs.h>

namespace matter_pieces {

// Below this many pixels a render stays on the caller's thread: a brush
// step is cheaper than waking the pool.
inline constexpr int64 kParallelPixels = 1 << 18;
// Rows per piece of a shared render; small enough to balance the threads.
inline constexpr int32 kRowsPerPiece = 16;

// r grown to whole pixels.
inline BRect snap(BRect r)
{
    return BRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
}

inline int64 pixel_count(BRect r)
{
    if (!r.IsValid())
        return 0;
    return ((int64)(r.right - r.left) + 1) * ((int64)(r.bottom - r.top) + 1);
}

inline int32 piece_count(BRect r)
{
    int32 rows = (int32)(r.bottom - r.top) + 1;
    return (rows + kRowsPerPiece - 1) / kRowsPerPiece;
}

inline BRect piece_of(BRect r, int32 index)
{
    float top = r.top + (float)index * kRowsPerPiece;
    float bottom = std::min(r.bottom, top + (kRowsPerPiece - 1));
    return BRect(r.left, top, r.right, bottom);
}

} // namespace matter_pieces
