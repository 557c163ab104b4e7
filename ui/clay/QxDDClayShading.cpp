// The clay drawer's lighting: surface coefficients on a fixed triangle split,
// the specular spike filter, and painting in 10-bit fixed point (reading the
// shadow map, which QxDDClayShadows.cpp computes).

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <Locker.h>

#include "clay/QxDDClay.h"
#include "pixels/BitmapPixels.h"
#include "pixels/FastMath.h"
#include "pixels/PixelBuffer.h"

namespace {

// Diffuse and specular terms of one triangle with height gradient (dx, dy).
struct Face
{
    float diffuse;
    float specular;
    float w;
};

inline Face light_face(const float* reciprocalRoots, const float* specularTable, float dx, float dy,
                       float lx, float ly, float lz)
{
    Face face;
    face.w = trsqrt(reciprocalRoots, dx * dx + dy * dy + 1);
    face.diffuse = face.w * (dx * lx + dy * ly - lz);
    if (face.diffuse < 0) {
        face.diffuse = 0;
        face.specular = 0;
        return face;
    }
    float r = 2 * face.diffuse * face.w + lz;
    if (r <= 0)
        face.specular = 0;
    else if (r >= 1)
        face.specular = 1;
    else
        face.specular = specularTable[(int32)(r * 2047)];
    return face;
}

} // namespace

// r (host coordinates) rounded outward, as image pixels of the buffers.
bool QxDDClay::frame_span(BRect r, Span* span) const
{
    BRect frame = Frame();
    BRect both;
    if (!intersect_rect(r, frame, &both))
        return false;
    double originX = std::floor((double)frame.left);
    double originY = std::floor((double)frame.top);
    double left = std::max(std::floor((double)both.left) - originX, 0.0);
    double top = std::max(std::floor((double)both.top) - originY, 0.0);
    double right = std::min(std::ceil((double)both.right) - originX, (double)(m_image_width - 1));
    double bottom =
        std::min(std::ceil((double)both.bottom) - originY, (double)(m_image_height - 1));
    if (!(left <= right && top <= bottom))
        return false;
    *span = Span{(int32)left, (int32)top, (int32)right, (int32)bottom};
    return true;
}

BRect QxDDClay::Render(BRect r)
{
    BAutolock guard(m_lock);
    Span span;
    uint32 layers = m_layer_state & (QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
    if (layers == 0 || !frame_span(r, &span))
        return BRect();
    if (layers & QX_CLAY_SURFACE_LAYER) {
        compute_surface(span);
        if (m_specular_filtering)
            filter_specular(span);
    }
    // The map always covers the whole frame.
    if (layers & QX_CLAY_SHADOW_LAYER)
        compute_shadow_map();
    BRect frame = Frame();
    float originX = std::floor(frame.left);
    float originY = std::floor(frame.top);
    return BRect(originX + span.left, originY + span.top, originX + span.right,
                 originY + span.bottom);
}

void QxDDClay::FilterSpecularCoefficients(BRect r)
{
    BAutolock guard(m_lock);
    Span span;
    if (frame_span(r, &span))
        filter_specular(span);
}

// Per pixel, two triangles with a fixed split: A = (top-left, bottom-left,
// bottom-right), B = (top-left, top-right, bottom-right).
void QxDDClay::compute_surface(const Span& span)
{
    const float* reciprocalRoots = FM_GET_RECIPROCAL_ROOT_TABLE();
    const float* table = m_specular_table.data();
    const float lx = m_illumination.light_x;
    const float ly = m_illumination.light_y;
    const float lz = m_illumination.light_z;
    const float halfDiffuse = m_material.k_d * 0.5f;
    const float halfSpecular = m_material.k_s * 0.5f;
    const int32 clayWidth = m_image_width + 1;
    for (int32 j = span.top; j <= span.bottom; j++) {
        const float* upper = m_clay.data() + (size_t)j * clayWidth;
        const float* lower = upper + clayWidth;
        float* diffuse = m_diffuse.data() + (size_t)j * m_image_width;
        float* specular = m_specular.data() + (size_t)j * m_image_width;
        for (int32 i = span.left; i <= span.right; i++) {
            float z00 = upper[i], z10 = upper[i + 1];
            float z01 = lower[i], z11 = lower[i + 1];
            float dxA = z11 - z01, dyA = z01 - z00;
            float dxB = z10 - z00, dyB = z11 - z10;
            Face a = light_face(reciprocalRoots, table, dxA, dyA, lx, ly, lz);
            Face b = light_face(reciprocalRoots, table, dxB, dyB, lx, ly, lz);
            diffuse[i] = halfDiffuse * (a.diffuse + b.diffuse);
            // No highlight on a crease.
            // Greater than 0.98 itself: the nearest float, 0.98f, lies just
            // above it, so the test is >= 0.98f.
            bool coplanar = (dxA * dxB + dyA * dyB + 1) * a.w * b.w >= 0.98f;
            specular[i] = coplanar ? halfSpecular * (a.specular + b.specular) : 0;
        }
    }
}

// A value that stands out against both neighbours of a pair by more than the
// threshold becomes their mean. The row above is read as it was before it
// was filtered; values to the left are read filtered. Pairs with a member
// outside the buffer are skipped.
void QxDDClay::filter_specular(const Span& span)
{
    const float threshold = m_material.k_s * m_cutoff;
    const int32 width = m_image_width;
    const int32 height = m_image_height;
    float* above = m_row_buffer.data();
    float* current = above + width;
    bool haveAbove = span.top > 0;
    if (haveAbove)
        std::copy_n(m_specular.data() + (size_t)(span.top - 1) * width, width, above);
    for (int32 j = span.top; j <= span.bottom; j++) {
        float* row = m_specular.data() + (size_t)j * width;
        bool haveBelow = j + 1 < height;
        const float* below = haveBelow ? row + width : nullptr;
        std::copy_n(row, width, current);
        for (int32 i = span.left; i <= span.right; i++) {
            float c = row[i];
            bool haveLeft = i > 0;
            bool haveRight = i + 1 < width;
            struct Pair
            {
                bool present;
                float a;
                float b;
            };
            Pair pairs[4] = {
                {haveAbove && haveBelow && haveLeft && haveRight,
                 haveAbove && haveLeft ? above[i - 1] : 0,
                 haveBelow && haveRight ? below[i + 1] : 0},
                {haveAbove && haveBelow, haveAbove ? above[i] : 0, haveBelow ? below[i] : 0},
                {haveAbove && haveBelow && haveLeft && haveRight,
                 haveAbove && haveRight ? above[i + 1] : 0,
                 haveBelow && haveLeft ? below[i - 1] : 0},
                {haveLeft && haveRight, haveLeft ? row[i - 1] : 0, haveRight ? row[i + 1] : 0},
            };
            for (const Pair& pair : pairs) {
                if (!pair.present)
                    continue;
                if ((c - pair.a) * (pair.b - c) < 0 && std::fabs(c - pair.a) > threshold &&
                    std::fabs(pair.b - c) > threshold) {
                    row[i] = (pair.a + pair.b) / 2;
                    break;
                }
            }
        }
        std::swap(above, current);
        haveAbove = true;
    }
}

// Bilinear interpolation of the map with 10-bit weights (positions in 1/1024
// of a cell); along one axis only at the last column or row.
uint32 QxDDClay::shadow_factor(int32 i, int32 j) const
{
    const int32 c = (int32)(m_shadow_cos * 1024);
    const int32 s = (int32)(m_shadow_sin * 1024);
    int32 u = i * c + j * s - (int32)(m_shadow_origin_u * 1024 + 1);
    int32 v = -i * s + j * c - (int32)(m_shadow_origin_v * 1024 - 1);
    u = std::clamp(u, 0, (m_shadow_columns - 1) * 1024);
    v = std::clamp(v, 0, (m_shadow_rows - 1) * 1024);
    int32 column = u >> 10, fu = u & 1023;
    int32 row = v >> 10, fv = v & 1023;
    const uint8* m = m_shadow_map.data() + (size_t)row * m_shadow_columns + column;
    bool lastColumn = column >= m_shadow_columns - 1;
    bool lastRow = row >= m_shadow_rows - 1;
    if (lastColumn && lastRow)
        return m[0];
    if (lastColumn)
        return ((1024 - fv) * m[0] + fv * m[m_shadow_columns]) >> 10;
    if (lastRow)
        return ((1024 - fu) * m[0] + fu * m[1]) >> 10;
    uint32 m00 = m[0], m10 = m[1], m01 = m[m_shadow_columns], m11 = m[m_shadow_columns + 1];
    return ((((1024 - fu) * (1024 - fv)) >> 10) * m00 + (((1024 - fu) * fv) >> 10) * m01 +
            ((fu * fv) >> 10) * m11 + (((1024 - fv) * fu) >> 10) * m10) >>
           10;
}

// In fixed point with 1024 = 1.0: with P the point intensity (shadowed with
// the shadow layer), A = I_a k_a, d and s the coefficients,
//   surface: factor F = ((P d >> 10) + A) >> 2, highlight K = P s >> 4,
//            channel = min(255, (base F + K) >> 8);
//   shadow:  channel = min(255, base S >> 8);
//   both:    the surface form with P scaled by S and K only where S >= 229.
// Other layer states paint the base colour unlit. The target's alpha stays.
void QxDDClay::DirectDraw(BRect update, BBitmap* target)
{
    BAutolock guard(m_lock);
    QxPixelBuffer buffer = bitmap_pixels(target);
    Span span;
    if (buffer.IsEmpty() || !frame_span(update, &span))
        return;
    BRect frame = Frame();
    const int32 originX = (int32)std::floor(frame.left);
    const int32 originY = (int32)std::floor(frame.top);
    span.left = std::max(span.left, -originX);
    span.top = std::max(span.top, -originY);
    span.right = std::min(span.right, buffer.width - 1 - originX);
    span.bottom = std::min(span.bottom, buffer.height - 1 - originY);
    if (span.left > span.right || span.top > span.bottom)
        return;

    const uint32 layers = m_layer_state & (QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
    const float intensities[3][2] = {
        {m_illumination.I_p_r, m_illumination.I_a_r},
        {m_illumination.I_p_g, m_illumination.I_a_g},
        {m_illumination.I_p_b, m_illumination.I_a_b},
    };
    int64 pointFixed[3], ambientFixed[3];
    for (int32 k = 0; k < 3; k++) {
        pointFixed[k] = (int64)(intensities[k][0] * 1024);
        ambientFixed[k] = (int64)(intensities[k][1] * m_material.k_a * 1024);
    }
    const uint32 color = qx_color_to_pixel(m_color);
    QxPixelBuffer picture = bitmap_pixels(m_picture);
    const bool hasPicture = !picture.IsEmpty();

    for (int32 j = span.top; j <= span.bottom; j++) {
        uint32* pixel = buffer.RowAt(originY + j) + originX + span.left;
        const float* diffuse = m_diffuse.data() + (size_t)j * m_image_width;
        const float* specular = m_specular.data() + (size_t)j * m_image_width;
        for (int32 i = span.left; i <= span.right; i++, pixel++) {
            uint32 base = color;
            if (hasPicture && i >= m_picture_rect.left && i <= m_picture_rect.right &&
                j >= m_picture_rect.top && j <= m_picture_rect.bottom) {
                int32 px = i - (int32)m_picture_rect.left;
                int32 py = j - (int32)m_picture_rect.top;
                if (px < picture.width && py < picture.height)
                    base = picture.RowAt(py)[px];
            }
            int64 channels[3] = {(base >> 16) & 0xFF, (base >> 8) & 0xFF, base & 0xFF};
            if (layers == QX_CLAY_SHADOW_LAYER) {
                uint32 shade = shadow_factor(i, j);
                for (int64& channel : channels)
                    channel = std::min<int64>(255, (channel * shade) >> 8);
            } else if (layers != 0) {
                const bool shadowed = layers & QX_CLAY_SHADOW_LAYER;
                const uint32 shade = shadowed ? shadow_factor(i, j) : 256;
                const int64 d = (int64)(diffuse[i] * 1024);
                const int64 s = (int64)(specular[i] * 1024);
                const bool highlight = !shadowed || shade >= 229;
                for (int32 k = 0; k < 3; k++) {
                    int64 point = shadowed ? (pointFixed[k] * shade) >> 8 : pointFixed[k];
                    int64 factor = (((point * d) >> 10) + ambientFixed[k]) >> 2;
                    int64 shine = highlight ? (point * s) >> 4 : 0;
                    channels[k] = std::min<int64>(255, (channels[k] * factor + shine) >> 8);
                }
            }
            *pixel = (*pixel & 0xFF000000u) | (uint32)channels[0] << 16 | (uint32)channels[1] << 8 |
                     (uint32)channels[2];
        }
    }
}
