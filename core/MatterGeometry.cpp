// The geometry of a Matter's fields: their bounds, clipping to them and
// the direct access to a rectangle of cells or points.

#include "Matter.h"

#include <algorithm>
#include <cmath>

BRect Matter::RubberBounds() const
{
    return BRect(m_rubber_left, m_rubber_top, m_rubber_right, m_rubber_bottom);
}

BRect Matter::ClayBounds() const
{
    return BRect(m_clay_left, m_clay_top, m_clay_right, m_clay_bottom);
}

BRect Matter::ClipToImage(BRect r) const
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    // An r that misses the image comes out with an edge pair crossed, so callers must test
    // IsValid().
    return BRect(std::max(r.left, 0.0f), std::max(r.top, 0.0f),
                 std::min(r.right, (float)(m_width - 1)),
                 std::min(r.bottom, (float)(m_height - 1)));
}

BRect Matter::ClipToRubber(BRect r) const
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    return BRect(std::max(r.left, (float)m_rubber_left), std::max(r.top, (float)m_rubber_top),
                 std::min(r.right, (float)m_rubber_right),
                 std::min(r.bottom, (float)m_rubber_bottom));
}

BRect Matter::RoundToClay(BRect r) const
{
    return BRect(std::floor(r.left + 0.5f) - 0.5f, std::floor(r.top + 0.5f) - 0.5f,
                 std::ceil(r.right + 0.5f) - 0.5f, std::ceil(r.bottom + 0.5f) - 0.5f);
}

BRect Matter::ClipToClay(BRect r) const
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    // Rounding comes first, so that the clay bounds have the last word.
    BRect round = RoundToClay(r);
    return BRect(std::max(round.left, m_clay_left), std::max(round.top, m_clay_top),
                 std::min(round.right, m_clay_right), std::min(round.bottom, m_clay_bottom));
}

// The border shifts the indices: cell (0, 0) is m_border rows and columns into the field. r is not
// clipped here, so it must lie within RubberBounds(). The step leads from just past a row's last
// cell to the next row's first: with a width of 20 and columns 2 to 5, 4 cells are walked and 16
// skipped.
int32 Matter::GetRubberPointerAndStep(BRect r, rubber_t** cell, int32* step) const
{
    if (m_init_status != 0)
        return -1;
    *cell = m_rubber + (intptr_t)((int32)r.top + m_border) * m_rubber_width +
            ((int32)r.left + m_border);
    *step = m_rubber_width + (int32)r.left - (int32)r.right - 1;
    return 0;
}

int32 Matter::GetRubberBufferPointerAndStep(BRect r, rubber_t** cell, int32* step) const
{
    if (m_init_status != 0)
        return -1;
    *cell = m_rubber_buffer + (intptr_t)((int32)r.top + m_border) * m_rubber_width +
            ((int32)r.left + m_border);
    *step = m_rubber_width + (int32)r.left - (int32)r.right - 1;
    return 0;
}

// Adding 0.5 turns a half position into an index, -0.5 being index 0, so r should come from
// ClipToClay. Columns -0.5 to 3.5 are 5 points; in a clay 11 wide the step is 6.
int32 Matter::GetClayPointerAndStep(BRect r, float** point, int32* step) const
{
    if (m_init_status != 0)
        return -1;
    *point = m_clay + (intptr_t)(int32)(r.top + 0.5f) * m_clay_width + (int32)(r.left + 0.5f);
    *step = m_clay_width - (int32)(r.right - r.left) - 1;
    return 0;
}
