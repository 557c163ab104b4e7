// Plain copies between a Matter's images, the stages' form with their
// layers off.

#include "Matter.h"

#include <algorithm>
#include <cstring>

BRect Matter::copy_image_rect(BRect r)
{
    return copy_rect(m_input, m_output, r);
}

// Rectangle edges are inclusive, so the last column is m_width - 1. An r wholly outside the image
// clips to an invalid rectangle, which is returned with nothing copied.
BRect Matter::copy_rect(const uint32* from, uint32* to, BRect r)
{
    BRect clipped(std::max(r.left, 0.0f), std::max(r.top, 0.0f),
                  std::min(r.right, (float)(m_width - 1)),
                  std::min(r.bottom, (float)(m_height - 1)));
    if (from == nullptr || to == nullptr || !clipped.IsValid())
        return clipped;
    copy_pixels(from, to, m_width, clipped);
    return clipped;
}

// Does no clipping: r must already lie inside both images, which share one row width.
void Matter::copy_pixels(const uint32* from, uint32* to, int32 width, BRect r)
{
    int32 left = (int32)r.left;
    // Both edge columns count: left 2 and right 5 give 4 pixels, 16 bytes.
    size_t bytes = (size_t)((int32)r.right - left + 1) * sizeof(uint32);
    for (int32 y = (int32)r.top; y <= (int32)r.bottom; y++) {
        intptr_t offset = (intptr_t)y * width + left;
        std::memcpy(to + offset, from + offset, bytes);
    }
}
