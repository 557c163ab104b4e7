// The canvas's view zoom: the scale ladder, fitting, and drawing the image
// at a scale other than 1. The document is never touched here.

#include <algorithm>
#include <cmath>
#include <vector>

#include <Bitmap.h>
#include <host/QxBitmapView.h>

#include "canvas/DDTovoBitmapView.h"

namespace {

// The zoom ladder, from 1/16 to 16: halves and thirds below 1, then 1.5, 2,
// 3, 4, 6 ... so that each step is a clear change and 1 is always on it.
const float kZoomSteps[] = {1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4, 1.0f / 3,
                            1.0f / 2,  2.0f / 3,  1.0f,     1.5f,     2.0f,     3.0f,
                            4.0f,      6.0f,      8.0f,     12.0f,    16.0f};
const float kLeastScale = kZoomSteps[0];
const float kMostScale = kZoomSteps[sizeof(kZoomSteps) / sizeof(kZoomSteps[0]) - 1];
// What the host keeps free beside the canvas (the tool panel, the margin).
const float kRightRoom = 182;
const float kBottomRoom = 9;
// Zoomed out, a screen pixel averages at most this many image pixels across.
const int32 kMostAveraged = 4;

// A step counts as the current scale within this fraction.
const float kSameScale = 1e-3f;

} // namespace

void DDTovoBitmapView::SetViewScale(float scale, BPoint anchor)
{
    scale = std::clamp(scale, kLeastScale, kMostScale);
    if (!(scale > 0) || m_bitmap == nullptr)
        return;
    const BPoint fixed = ImagePoint(anchor);
    const BRect frame = Frame();
    m_view_scale = scale;
    BPoint leftTop(fixed.x - (anchor.x - frame.left) / scale,
                   fixed.y - (anchor.y - frame.top) / scale);
    // At 1 the image is copied pixel for pixel: from a whole pixel.
    if (scale == 1)
        leftTop = BPoint(std::round(leftTop.x), std::round(leftTop.y));
    m_visible.OffsetTo(leftTop);
    // The canvas grows or shrinks with the image shown; its left-top stays.
    WindowResized(0, 0);
    m_visible.OffsetTo(clamp_scroll(m_visible.LeftTop()));
    update_sliders();
    Invalidate();
}

void DDTovoBitmapView::ZoomIn(BPoint anchor)
{
    for (float step : kZoomSteps) {
        if (step > m_view_scale * (1 + kSameScale)) {
            SetViewScale(step, anchor);
            return;
        }
    }
}

void DDTovoBitmapView::ZoomOut(BPoint anchor)
{
    for (int32 i = (int32)(sizeof(kZoomSteps) / sizeof(kZoomSteps[0])) - 1; i >= 0; i--) {
        if (kZoomSteps[i] < m_view_scale * (1 - kSameScale)) {
            SetViewScale(kZoomSteps[i], anchor);
            return;
        }
    }
}

float DDTovoBitmapView::FitScale() const
{
    QxBitmapView* host = Parent();
    if (host == nullptr || m_bitmap == nullptr)
        return 1;
    const BRect hostFrame = host->Frame();
    const BRect frame = Frame();
    const float roomWidth = hostFrame.Width() - kRightRoom - frame.left + 1;
    const float roomHeight = hostFrame.Height() - kBottomRoom - frame.top + 1;
    if (roomWidth < 1 || roomHeight < 1)
        return kLeastScale;
    float scale = std::min(roomWidth / bitmap_width(), roomHeight / bitmap_height());
    return std::clamp(scale, kLeastScale, kMostScale);
}

BPoint DDTovoBitmapView::FrameCentre() const
{
    const BRect frame = Frame();
    return BPoint(std::floor((frame.left + frame.right) / 2),
                  std::floor((frame.top + frame.bottom) / 2));
}

void DDTovoBitmapView::draw_scaled(BRect update, BBitmap* target)
{
    const BRect frame = Frame();
    const BRect area = update & frame & target->Bounds();
    if (!area.IsValid() || m_bitmap->Bits() == nullptr)
        return;
    const int32 width = (int32)bitmap_width();
    const int32 height = (int32)bitmap_height();
    const int32 left = (int32)area.left;
    const int32 top = (int32)area.top;
    const int32 columns = (int32)area.right - left + 1;
    const int32 rows = (int32)area.bottom - top + 1;
    // Image pixels averaged across per screen pixel: 1 when zoomed in.
    const int32 span =
        std::clamp((int32)std::lround(1 / m_view_scale), (int32)1, kMostAveraged);
    const float inverse = 1 / m_view_scale;

    // Image pixel centres lie at whole image coordinates, and the centre of
    // screen pixel h shows the image at ImagePoint(h): the pixel nearest to
    // it, or zoomed out the span x span block centred on it.
    auto first_under = [&](int32 screen, float origin, float start, int32 size) {
        float image = start + ((float)screen - origin) * inverse - 0.5f * (float)(span - 1);
        return std::clamp((int32)std::floor(image + 0.5f), (int32)0, size - 1);
    };
    std::vector<int32> sourceColumns((size_t)columns);
    for (int32 x = 0; x < columns; x++)
        sourceColumns[(size_t)x] = first_under(left + x, frame.left, m_visible.left, width);

    const uint8* sourceBits = (const uint8*)m_bitmap->Bits();
    const int32 sourceStride = m_bitmap->BytesPerRow();
    uint8* targetBits = (uint8*)target->Bits();
    const int32 targetStride = target->BytesPerRow();
    for (int32 y = 0; y < rows; y++) {
        const int32 sourceRow = first_under(top + y, frame.top, m_visible.top, height);
        uint32* out = (uint32*)(targetBits + (size_t)(top + y) * targetStride) + left;
        if (span == 1) {
            const uint32* in = (const uint32*)(sourceBits + (size_t)sourceRow * sourceStride);
            for (int32 x = 0; x < columns; x++)
                out[x] = in[sourceColumns[(size_t)x]];
            continue;
        }
        for (int32 x = 0; x < columns; x++) {
            // The mean of a span x span block, each byte on its own; the
            // block is cut short at the image's right and bottom edges.
            uint32 sums[4] = {0, 0, 0, 0};
            uint32 count = 0;
            const int32 column = sourceColumns[(size_t)x];
            for (int32 j = sourceRow; j < std::min(sourceRow + span, height); j++) {
                const uint32* in = (const uint32*)(sourceBits + (size_t)j * sourceStride);
                for (int32 i = column; i < std::min(column + span, width); i++) {
                    const uint32 pixel = in[i];
                    sums[0] += pixel & 0xFF;
                    sums[1] += (pixel >> 8) & 0xFF;
                    sums[2] += (pixel >> 16) & 0xFF;
                    sums[3] += pixel >> 24;
                    count++;
                }
            }
            out[x] = (sums[0] / count) | (sums[1] / count) << 8 | (sums[2] / count) << 16 |
                     (sums[3] / count) << 24;
        }
    }
}
