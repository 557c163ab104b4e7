/*
 * Draws a brush's circle as a dark ring with a light one just inside it, so that it shows on both
 * bright and dark images. Centre and radius are kept in unscaled coordinates; Frame and Draw apply
 * the same scale and offset, and Draw paints only inside what Frame returns.
 */
#include "canvas/BrushOutline.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>

namespace {

const uint32 kDark = 0xFF202020;
const uint32 kLight = 0xFFF0F0F0;

} // namespace

void BrushOutline::Show(BPoint centre, float radius)
{
    m_centre = centre;
    // A radius below 1 is stored as 0.
    m_radius = radius >= 1 ? radius : 0;
}

BRect BrushOutline::Frame(float scale, BPoint offset) const
{
    if (!IsShown())
        return BRect();
    const float x = m_centre.x * scale + offset.x;
    const float y = m_centre.y * scale + offset.y;
    // The extra 1 leaves room for the dark ring, which reaches half a pixel beyond the radius.
    const float r = m_radius * scale + 1;
    return BRect(std::floor(x - r), std::floor(y - r), std::ceil(x + r), std::ceil(y + r));
}

void BrushOutline::Draw(BBitmap* target, BRect update, float scale, BPoint offset) const
{
    if (!IsShown() || target == nullptr)
        return;
    // Clipping to the bitmap's bounds is what keeps the direct pixel writes below inside its
    // memory.
    BRect area = Frame(scale, offset) & update & target->Bounds();
    if (!area.IsValid())
        return;
    // Pixel centres at integers: the dark ring covers the pixels whose
    // distance from the centre lies within half a pixel of the radius, the
    // light one the pixel-wide band just inside it. Each row walks only the
    // two spans the rings cross.
    const float cx = m_centre.x * scale + offset.x;
    const float cy = m_centre.y * scale + offset.y;
    const float r = m_radius * scale;
    // For r = 5 the limits are 5.5, 4.5 and 3.5: a pixel at distance 5 turns dark, one at 4 light,
    // and one at 3 is left alone.
    const float outer = r + 0.5f;
    const float middle = r - 0.5f;
    const float inner = std::max(0.0f, r - 1.5f);
    const int32 stride = target->BytesPerRow() / 4;
    const int32 left = (int32)area.left, right = (int32)area.right;
    for (int32 y = (int32)area.top; y <= (int32)area.bottom; y++) {
        const float dy = (float)y - cy;
        // Rows beyond the ring are skipped, which also keeps the root for outerSpan from going
        // negative.
        if (std::fabs(dy) > outer)
            continue;
        uint32* row = (uint32*)target->Bits() + (intptr_t)y * stride;
        const float outerSpan = std::sqrt(outer * outer - dy * dy);
        // Above and below the inner circle the gap closes to 0, and the two spans meet at the
        // centre column.
        const float innerSpan = std::fabs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : 0;
        const int32 spans[2][2] = {
            {(int32)std::ceil(cx - outerSpan), (int32)std::floor(cx - innerSpan)},
            {(int32)std::ceil(cx + innerSpan), (int32)std::floor(cx + outerSpan)}};
        for (const auto& span : spans) {
            for (int32 x = std::max(span[0], left); x <= std::min(span[1], right); x++) {
                const float d = std::hypot((float)x - cx, dy);
                if (d > outer || d < inner)
                    continue;
                row[x] = d >= middle ? kDark : kLight;
            }
        }
    }
}
