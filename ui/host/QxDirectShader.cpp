/*
 * Scales one colour by a field of 16-bit shade values and writes the products as opaque pixels.
 * The constructor sizes the field and zeroes it without calling ComputeShadeingCoefficients, whose
 * base version is empty, so the drawer paints black until the field is filled. DirectDraw narrows
 * the update to frame, field and bitmap, then reads one shade per pixel.
 */
#include "host/QxDirectShader.h"

#include <cmath>

#include <Bitmap.h>

#include "pixels/BitmapPixels.h"
#include "pixels/PixelBuffer.h"

namespace {

// c x s / 256, or 255 once c x s reaches 65536.
inline uint32 shade_channel(uint32 c, uint32 s)
{
    // With c = 200, s = 256 gives 51200 >> 8 = 200, while s = 400 gives 80000 and so 255.
    uint32 product = c * s;
    return product < 65536 ? product >> 8 : 255;
}

} // namespace

QxDirectShader::QxDirectShader(BRect frame, const char* name, rgb_color color, QxBitmapView*,
                               int32 flags)
    : QxDirectDrawer(frame, name, flags), m_color(color)
{
    // Rectangle edges are inclusive, hence the extra one: a width of 9.5 gives 10 + 1 = 11 values
    // per row.
    m_shade_width = (int32)std::ceil(frame.Width()) + 1;
    m_shade_height = (int32)std::ceil(frame.Height()) + 1;
    // An inverted frame gets an empty field; a negative size cast to size_t would ask for a huge
    // allocation.
    if (m_shade_width < 0 || m_shade_height < 0)
        m_shade_width = m_shade_height = 0;
    m_shade.assign((size_t)m_shade_width * (size_t)m_shade_height, 0);
}

void QxDirectShader::ComputeShadeingCoefficients() {}

void QxDirectShader::DirectDraw(BRect update, BBitmap* target)
{
    // Nothing on a bitmap the pixel routines cannot draw into.
    QxPixelBuffer buffer = bitmap_pixels(target);
    if (buffer.IsEmpty() || m_shade.empty())
        return;
    BRect frame = Frame();
    // Only the pixels the field covers, laid at the frame's left-top.
    BRect field(frame.left, frame.top, frame.left + m_shade_width - 1,
                frame.top + m_shade_height - 1);
    BRect r;
    if (!intersect_rect(update, frame, &r) || !intersect_rect(r, field, &r))
        return;
    QxPixelSpan span;
    if (!snap_to_buffer(r, buffer, &span))
        return;
    int32 originX = (int32)frame.left;
    int32 originY = (int32)frame.top;
    uint32 red = m_color.red, green = m_color.green, blue = m_color.blue;
    for (int32 y = span.top; y <= span.bottom; y++) {
        // Checked again per row and pixel, so that rounding of fractional edges cannot index
        // outside m_shade.
        int32 j = y - originY;
        if (j < 0 || j >= m_shade_height)
            continue;
        uint32* pixel = buffer.RowAt(y) + span.left;
        const uint16* shade = m_shade.data() + (size_t)j * m_shade_width;
        for (int32 x = span.left; x <= span.right; x++, pixel++) {
            int32 i = x - originX;
            if (i < 0 || i >= m_shade_width)
                continue;
            uint32 s = shade[i];
            *pixel = 0xFF000000u | shade_channel(red, s) << 16 | shade_channel(green, s) << 8 |
                     shade_channel(blue, s);
        }
    }
}
