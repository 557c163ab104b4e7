/*
 * Draws a frame of raised clay with rounded outer corners and an open middle, in an enabled or a
 * disabled look. The constructor reads the style, shapes the clay and the alpha once, and renders
 * in the disabled colours. Enable and Disable later swap only colour and lighting and render
 * again, leaving the shape as it is.
 */
#include "light/QxDDClayBorder.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <host/QxBitmapView.h>

#include "FastSqrt.h"

namespace {

// Added to whatever flags the caller passes, so the border always asks for the backing bitmap that
// shape_alpha works on.
const int32 kBorderFlags = QX_WILL_DRAW | QX_USE_BACKING_BITMAP;

} // namespace

QxDDClayBorder::QxDDClayBorder(BRect frame, const char* name, float width, int32 flags,
                               BMessage* style)
    : QxDDClay(frame, name, flags | kBorderFlags, style), m_width(width),
      m_style(ClayStyle::Of(*this))
{
    Unarchive(style);
    shape_clay();
    shape_alpha();
    SetColor(m_style.disabled_color);
    SetIllumination(&m_style.disabled_illumination, &m_style.disabled_material, false);
    Render(Frame());
}

QxDDClayBorder::~QxDDClayBorder()
{
    DeleteTickers();
}

void QxDDClayBorder::Unarchive(BMessage* style)
{
    m_style.Read(style);
}

// t is how far a clay point lies inside the outer edge; along the corners
// it is measured from the corner's centre of curvature, (left + w, top + w)
// and its mirror images, so the outer corners are rounded.
void QxDDClayBorder::shape_clay()
{
    const BRect frame = Frame();
    BRect clip = ClipToClay(frame);
    float* point = nullptr;
    int32 step = 0;
    GetClayPointerAndStep(clip, &point, &step);
    const float w = m_width;
    const float width = frame.Width();
    const float height = frame.Height();
    const int32 columns = (int32)(clip.right - clip.left) + 1;
    const int32 rows = (int32)(clip.bottom - clip.top) + 1;
    // point has already moved past the columns of the row, so step is only the gap to the start of
    // the next one.
    for (int32 row = 0; row < rows; row++, point += step) {
        // Measured from the frame and not from the clip, so a border partly off the clay keeps its
        // true shape.
        const float y = clip.top - frame.top + row;
        for (int32 column = 0; column < columns; column++, point++) {
            const float x = clip.left - frame.left + column;
            // Clamps the point to the rectangle of corner centres. Only where both coordinates
            // change does it lie in a corner: with w = 10, (4, 2) is 10 away from (10, 10), so t =
            // 0, on the rim.
            const float cornerX = x < w ? w : x > width - w ? width - w : x;
            const float cornerY = y < w ? w : y > height - w ? height - w : y;
            float t;
            // On a straight side the nearest edge counts: with w = 10, a point 4 inside gets t = 4
            // and the height sqrt(100 - 36) = 8. The height grows to w at t = w and is 0 beyond.
            if (cornerX != x && cornerY != y)
                t = w - fastsqrtf((x - cornerX) * (x - cornerX) + (y - cornerY) * (y - cornerY));
            else
                t = std::min(std::min(x, width - x), std::min(y, height - y));
            // (w - t)^2 <= w^2 exactly on the rim, 0 <= t <= w.
            *point = t >= 0 && t <= w ? fastsqrtf(w * w - (w - t) * (w - t)) : 0;
        }
    }
}

void QxDDClayBorder::shape_alpha()
{
    BBitmap* backing = BackingBitmap();
    if (backing == nullptr)
        return;
    const BRect frame = Frame();
    const float w = m_width;
    const float right = frame.Width();
    const float bottom = frame.Height();
    QxBitmapView::FillRectangleOnAlphaChannel(backing, backing->Bounds(), 0);
    QxBitmapView::FillRectangleOnAlphaChannel(backing, BRect(0, 0, right, bottom), 255);
    // The middle is cut out only if some is left between the sides: with w = 10, a width of 20
    // leaves none, while 21 opens columns 10 to 11.
    if (right - w >= w + 1 && bottom - w >= w + 1)
        QxBitmapView::FillRectangleOnAlphaChannel(backing, BRect(w, w, right - w, bottom - w), 0);
    // The outer corners: quarter disks around the corners' centres.
    const BPoint centres[] = {BPoint(w, w), BPoint(right - w, w), BPoint(w, bottom - w),
                              BPoint(right - w, bottom - w)};
    const BRect corners[] = {BRect(0, 0, w - 1, w - 1), BRect(right - w + 1, 0, right, w - 1),
                             BRect(0, bottom - w + 1, w - 1, bottom),
                             BRect(right - w + 1, bottom - w + 1, right, bottom)};
    for (int32 i = 0; i < 4; i++) {
        // Each corner is cleared first, because the fill above made it opaque right into its tip.
        // corners and centres are paired by index.
        QxBitmapView::FillRectangleOnAlphaChannel(backing, corners[i], 0);
        QxBitmapView::StrokeAntialiasedDiskOnAlphaChannel(backing, corners[i], centres[i], w);
    }
}

void QxDDClayBorder::Enable(bool redraw)
{
    // Nothing is rendered again if the state is unchanged. With redraw false the new look is
    // rendered, but the caller has to invalidate.
    if (m_knob_state == 1)
        return;
    m_knob_state = 1;
    SetColor(m_style.enabled_color);
    SetIllumination(&m_style.enabled_illumination, &m_style.enabled_material, false);
    Render(Frame());
    if (redraw)
        Invalidate();
}

void QxDDClayBorder::Disable(bool redraw)
{
    if (m_knob_state == 0)
        return;
    m_knob_state = 0;
    // Colour and lighting are set before Render, which draws with them.
    SetColor(m_style.disabled_color);
    SetIllumination(&m_style.disabled_illumination, &m_style.disabled_material, false);
    Render(Frame());
    if (redraw)
        Invalidate();
}
