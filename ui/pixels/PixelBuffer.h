#pragma once

#include <Rect.h>
#include <SupportDefs.h>

#include <cmath>
#include <cstddef>

// A block of 32-bit pixels 0xAARRGGBB seen as rows: what the pixel routines
// work on. It does not own the memory.
struct QxPixelBuffer
{
    uint32* bits = nullptr;
    int32 width = 0;   // pixels in a row
    int32 height = 0;  // rows
    int32 stride = 0;  // pixels from the start of one row to the next, >= width
    size_t length = 0; // pixels in the whole memory block

    QxPixelBuffer() = default;
    QxPixelBuffer(uint32* bits, int32 width, int32 height, int32 stride)
        : bits(bits), width(width), height(height), stride(stride),
          length(height > 0 ? (size_t)stride * (size_t)height : 0)
    {
    }

    bool IsEmpty() const { return bits == nullptr || width <= 0 || height <= 0; }
    uint32* RowAt(int32 y) const { return bits + (ptrdiff_t)y * stride; }
};

// Integer pixel rectangle, edges inclusive.
struct QxPixelSpan
{
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;

    int32 Width() const { return right - left + 1; }
    int32 Height() const { return bottom - top + 1; }
};

// r ∩ limit in floats, empty (false) when they do not meet; NaN edges miss.
inline bool intersect_rect(BRect r, BRect limit, BRect* result)
{
    if (!(r.left <= r.right && r.top <= r.bottom))
        return false;
    BRect both(std::fmax(r.left, limit.left), std::fmax(r.top, limit.top),
               std::fmin(r.right, limit.right), std::fmin(r.bottom, limit.bottom));
    if (!(both.left <= both.right && both.top <= both.bottom))
        return false;
    *result = both;
    return true;
}

inline BRect buffer_bounds(const QxPixelBuffer& buffer)
{
    return BRect(0, 0, (float)(buffer.width - 1), (float)(buffer.height - 1));
}

// r grown to the whole pixels it touches: floor of left and top, ceil of
// right and bottom. Rectangles are snapped before they are intersected, so a
// pixel is drawn exactly when every rectangle involved touches it.
// An invalid (empty) rectangle stays invalid.
inline BRect snapped(BRect r)
{
    if (!(r.left <= r.right && r.top <= r.bottom))
        return BRect();
    return BRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
}

// The pixels a rectangle covers: from the truncation (toward zero) of its
// left and top, ceil(right - left) + 1 columns by ceil(bottom - top) + 1
// rows; then clipped to the buffer. False when nothing of it is inside.
// Computed in double, where the difference of two floats of a bitmap's
// range is exact.
inline bool span_in_buffer(BRect r, const QxPixelBuffer& buffer, QxPixelSpan* span)
{
    if (buffer.IsEmpty() || !(r.left <= r.right && r.top <= r.bottom))
        return false;
    double left = std::trunc((double)r.left);
    double top = std::trunc((double)r.top);
    double right = left + std::ceil((double)r.right - (double)r.left);
    double bottom = top + std::ceil((double)r.bottom - (double)r.top);
    left = std::fmax(left, 0.0);
    top = std::fmax(top, 0.0);
    right = std::fmin(right, (double)(buffer.width - 1));
    bottom = std::fmin(bottom, (double)(buffer.height - 1));
    if (!(left <= right && top <= bottom))
        return false;
    *span = QxPixelSpan{(int32)left, (int32)top, (int32)right, (int32)bottom};
    return true;
}

// r snapped outward to whole pixels (floor of left and top, ceil of right and
// bottom), then clipped to the buffer; false when nothing of it is inside.
inline bool snap_to_buffer(BRect r, const QxPixelBuffer& buffer, QxPixelSpan* span)
{
    if (buffer.IsEmpty() || !(r.left <= r.right && r.top <= r.bottom))
        return false;
    double left = std::fmax(std::floor((double)r.left), 0.0);
    double top = std::fmax(std::floor((double)r.top), 0.0);
    double right = std::fmin(std::ceil((double)r.right), (double)(buffer.width - 1));
    double bottom = std::fmin(std::ceil((double)r.bottom), (double)(buffer.height - 1));
    if (!(left <= right && top <= bottom))
        return false;
    *span = QxPixelSpan{(int32)left, (int32)top, (int32)right, (int32)bottom};
    return true;
}
