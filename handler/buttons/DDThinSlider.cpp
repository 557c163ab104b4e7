/*
 * Draws a scroll position as up to three runs along one axis: track, thumb, track. The setters
 * only store numbers and invalidate; the geometry is worked out afresh at each draw, with one set
 * of sums for both directions.
 */
#include "buttons/DDThinSlider.h"

#include <algorithm>

#include <host/QxBitmapView.h>

namespace {

const QxColor kTrackColor = {240, 240, 240, 255};
const QxColor kThumbColor = {10, 10, 10, 255};

} // namespace

DDThinSlider::DDThinSlider(BRect frame, const char* name, bool horizontal)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW), m_horizontal(horizontal)
{
}

DDThinSlider::~DDThinSlider() = default;

void DDThinSlider::SetValue(float value)
{
    m_value = value;
    Invalidate();
}

void DDThinSlider::SetProportion(float total, float visible)
{
    m_total = total;
    m_visible = visible;
    Invalidate();
}

void DDThinSlider::DirectDraw(BRect update, BBitmap* target)
{
    // Past this check total minus visible is above zero, so the division for the offset below is
    // sound.
    if (!(m_visible < m_total))
        return;
    const BRect frame = Frame();
    const float proportion = std::clamp(m_visible / m_total, 0.0f, 1.0f);
    const float start = m_horizontal ? frame.left : frame.top;
    const float end = m_horizontal ? frame.right : frame.bottom;
    const float length = end - start;
    const float thumb = length * proportion;
    const float free = length - thumb;
    // With length 100, total 200 and visible 50, the thumb is 25 long and 75 remain free; value
    // 150 gives offset 75, which puts the thumb at the far end.
    const float offset = m_value / (m_total - m_visible) * free;

    // A run along the bar from a to b, across the whole frame.
    auto fill = [&](float a, float b, QxColor color) {
        BRect run = m_horizontal ? BRect(a, frame.top, b, frame.bottom)
                                 : BRect(frame.left, a, frame.right, b);
        run = run & update;
        if (run.IsValid())
            QxBitmapView::FillRectangle(target, run, color, B_OP_COPY);
    };
    // The run stops one pixel short because a BRect includes its last edge.
    if (offset > 0)
        fill(start, start + offset - 1, kTrackColor);
    fill(start + offset, start + offset + thumb, kThumbColor);
    if (length > offset + thumb)
        fill(start + offset + thumb, end, kTrackColor);
}
