/*
 * Draws a scroll bar, turns mouse input into values and keeps the bar and its target view in step.
 * Clicks, drags, wheel turns and a value pushed out of range go through SetValue, which clamps,
 * repaints and calls ValueChanged to scroll the target. The opposite path is scroll_bars_follow,
 * which hands a view's new origin to FollowTarget; that only stores and repaints, so the two paths
 * do not feed each other. Drawing and dragging share the geometry of thumb_rect, and a drag lasts
 * from MouseDown to MouseUp through m_dragging.
 */
#include "ScrollBar.h"

#include <algorithm>

#include <Message.h>
#include <Window.h>

#include "ViewState.h"

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW),
      m_target(target), m_min(min), m_max(max), m_orientation(direction)
{
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
}

BScrollBar::~BScrollBar() = default;

// Maps the value to pixels inside a one-pixel border; MouseMoved does the reverse, so change both
// together. With a track of 100, proportion 0.25, range 0 to 300 and value 150, the thumb is 25
// long and starts at 0.5 * 75 = 37.5.
BRect BScrollBar::thumb_rect() const
{
    BRect bounds = Bounds().InsetByCopy(1, 1);
    float length = m_orientation == B_VERTICAL ? bounds.Height() : bounds.Width();
    float range = m_max - m_min;
    // A proportion of 0 counts as not set: the thumb then takes a fifth of the track, or all of it
    // when there is no range.
    float proportion = m_proportion > 0 ? m_proportion : (range > 0 ? 0.2f : 1.0f);
    float thumb = std::max(12.0f, std::min(length, length * proportion));
    float position = range > 0 ? (m_value - m_min) / range * (length - thumb) : 0;
    if (m_orientation == B_VERTICAL)
        return BRect(bounds.left, bounds.top + position, bounds.right,
                     bounds.top + position + thumb);
    return BRect(bounds.left + position, bounds.top, bounds.left + position + thumb, bounds.bottom);
}

void BScrollBar::Draw(BRect)
{
    BRect bounds = Bounds();
    SetHighColor(200, 200, 200);
    FillRect(bounds);
    SetHighColor(150, 150, 150);
    StrokeRect(bounds);
    if (m_max <= m_min)
        return;
    BRect thumb = thumb_rect();
    SetHighColor(240, 240, 240);
    FillRect(thumb);
    SetHighColor(120, 120, 120);
    StrokeRect(thumb);
}

void BScrollBar::MouseDown(BPoint where)
{
    if (m_max <= m_min)
        return;
    BRect thumb = thumb_rect();
    if (thumb.Contains(where)) {
        m_dragging = true;
        // Remembers where in the thumb it was grabbed, so that it does not jump to the pointer on
        // the first move.
        m_drag_offset = m_orientation == B_VERTICAL ? where.y - thumb.top : where.x - thumb.left;
        // Keeps pointer events coming while the button is down, even when the pointer leaves the
        // narrow bar.
        SetMouseEventMask(B_POINTER_EVENTS);
        return;
    }
    // A press on the track beside the thumb moves one large step towards the pointer; SetValue
    // stops it at the ends.
    bool before = m_orientation == B_VERTICAL ? where.y < thumb.top : where.x < thumb.left;
    SetValue(m_value + (before ? -m_large_step : m_large_step));
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!m_dragging)
        return;
    BRect bounds = Bounds().InsetByCopy(1, 1);
    BRect thumb = thumb_rect();
    float length = m_orientation == B_VERTICAL ? bounds.Height() - thumb.Height()
                                               : bounds.Width() - thumb.Width();
    float position = (m_orientation == B_VERTICAL ? where.y - bounds.top : where.x - bounds.left) -
                     m_drag_offset;
    // The length is 0 when the thumb fills the track, and the division must then be skipped.
    if (length > 0)
        SetValue(m_min + position / length * (m_max - m_min));
}

void BScrollBar::MouseUp(BPoint)
{
    m_dragging = false;
}

void BScrollBar::ValueChanged(float newValue)
{
    if (m_target == nullptr)
        return;
    // Only the bar's own axis is replaced, so the target keeps its position on the other one.
    BPoint origin = m_target->Bounds().LeftTop();
    if (m_orientation == B_VERTICAL)
        origin.y = newValue;
    else
        origin.x = newValue;
    m_target->ScrollTo(origin);
}

void BScrollBar::SetValue(float value)
{
    // std::clamp needs its lower bound not above the upper one, and the constructor stores min and
    // max unordered.
    value = std::clamp(value, m_min, std::max(m_min, m_max));
    if (value == m_value)
        return;
    // The value is stored before ValueChanged runs, so a FollowTarget with the same value during
    // the scroll returns at once.
    m_value = value;
    Invalidate();
    ValueChanged(value);
}

void BScrollBar::FollowTarget(float value)
{
    if (value == m_value)
        return;
    m_value = value;
    Invalidate();
}

void BScrollBar::SetProportion(float proportion)
{
    m_proportion = std::clamp(proportion, 0.0f, 1.0f);
    Invalidate();
}

void BScrollBar::SetRange(float min, float max)
{
    m_min = min;
    m_max = std::max(min, max);
    // A value left outside goes through SetValue so that the target scrolls too: value 80 with a
    // new range 0 to 50 becomes 50.
    if (m_value < m_min || m_value > m_max)
        SetValue(std::clamp(m_value, m_min, m_max));
    Invalidate();
}

void BScrollBar::GetRange(float* min, float* max) const
{
    if (min)
        *min = m_min;
    if (max)
        *max = m_max;
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
    m_small_step = smallStep;
    m_large_step = largeStep;
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
    if (smallStep)
        *smallStep = m_small_step;
    if (largeStep)
        *largeStep = m_large_step;
}

void BScrollBar::SetTarget(BView* target)
{
    // The target is not owned; BView::ScrollBar compares this pointer to find a view's bars.
    m_target = target;
}

// A view's scroll bars are its siblings that target it.
BScrollBar* BView::ScrollBar(orientation direction) const
{
    BView* parent = Parent();
    if (parent == nullptr)
        return nullptr;
    for (int32 i = 0; BView* child = parent->ChildAt(i); i++) {
        BScrollBar* bar = dynamic_cast<BScrollBar*>(child);
        if (bar != nullptr && bar->Target() == this && bar->Orientation() == direction)
            return bar;
    }
    return nullptr;
}

// Gives false only when the view has no bar at all, so a bar already at its end still counts as
// handled. One wheel unit is three small steps: a delta of 2 with step 10 moves 60.
bool BPrivate::scroll_by_wheel(BView* view, BMessage* message)
{
    BScrollBar* vertical = view->ScrollBar(B_VERTICAL);
    BScrollBar* horizontal = view->ScrollBar(B_HORIZONTAL);
    if (vertical == nullptr && horizontal == nullptr)
        return false;
    float dx = message->GetFloat("be:wheel_delta_x", 0);
    float dy = message->GetFloat("be:wheel_delta_y", 0);
    float smallStep, largeStep;
    if (vertical != nullptr && dy != 0) {
        vertical->GetSteps(&smallStep, &largeStep);
        vertical->SetValue(vertical->Value() + dy * smallStep * 3);
    }
    if (horizontal != nullptr && dx != 0) {
        horizontal->GetSteps(&smallStep, &largeStep);
        horizontal->SetValue(horizontal->Value() + dx * smallStep * 3);
    }
    return true;
}

void BPrivate::scroll_bars_follow(BView* view, BPoint where)
{
    if (BScrollBar* bar = view->ScrollBar(B_VERTICAL))
        bar->FollowTarget(where.y);
    if (BScrollBar* bar = view->ScrollBar(B_HORIZONTAL))
        bar->FollowTarget(where.x);
}
