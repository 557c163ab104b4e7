/*
 * Wraps a target view in a border and optional scroll bars. The constructor does the layout: it
 * derives the outer frame from the target's frame, then moves the target inside the border, adds
 * it as a child and places the bars beside it. Bars that were not requested stay null, so
 * ScrollBar() may return null.
 */
#include "ScrollView.h"

static float border_size(border_style border)
{
    return border == B_NO_BORDER ? 0 : 1;
}

static BRect scroll_view_frame(BView* target, bool horizontal, bool vertical, border_style border)
{
    // Without a target, a 100 by 100 pixel area stands in for it.
    BRect frame = target ? target->Frame() : BRect(0, 0, 99, 99);
    float inset = border_size(border);
    // Negative insets push each edge outwards to make room for the border.
    frame.InsetBy(-inset, -inset);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    return frame;
}

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(scroll_view_frame(target, horizontal, vertical, border), name, resizingMode,
            flags | B_WILL_DRAW | B_FRAME_EVENTS),
      m_target(target), m_border(border)
{
    float inset = border_size(border);
    BRect bounds = Bounds();
    if (target != nullptr) {
        // The outer frame has already taken the target's old position, so the target now sits just
        // inside the border.
        target->MoveTo(inset, inset);
        AddChild(target);
    }
    if (vertical) {
        // For a target 100 pixels wide, a border of 1 and a bar width W, the bounds end at 101 +
        // W: the target covers 1 to 100 and the bar 101 to 100 + W. With both bars present, each
        // stops short of the shared corner.
        BRect frame(bounds.right - B_V_SCROLL_BAR_WIDTH + 1 - inset, inset, bounds.right - inset,
                    bounds.bottom - inset - (horizontal ? B_H_SCROLL_BAR_HEIGHT : 0));
        // The range starts empty, so the bar shows no thumb until SetRange() is called.
        m_vertical = new BScrollBar(frame, "_VSB_", target, 0, 0, B_VERTICAL);
        AddChild(m_vertical);
    }
    if (horizontal) {
        BRect frame(inset, bounds.bottom - B_H_SCROLL_BAR_HEIGHT + 1 - inset,
                    bounds.right - inset - (vertical ? B_V_SCROLL_BAR_WIDTH : 0),
                    bounds.bottom - inset);
        m_horizontal = new BScrollBar(frame, "_HSB_", target, 0, 0, B_HORIZONTAL);
        AddChild(m_horizontal);
    }
    // Called last, when the target is already a child and the bars exist.
    if (target != nullptr)
        target->TargetedByScrollView(this);
}

BScrollView::~BScrollView() = default;

void BScrollView::Draw(BRect)
{
    if (m_border == B_NO_BORDER)
        return;
    SetHighColor(m_border == B_FANCY_BORDER ? make_color(120, 120, 120) : make_color(0, 0, 0));
    StrokeRect(Bounds());
}

void BScrollView::FrameResized(float, float)
{
    Invalidate();
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
    return direction == B_VERTICAL ? m_vertical : m_horizontal;
}

void BScrollView::SetTarget(BView* target)
{
    // Redirects the bars only; the views' parents and frames stay as they are.
    m_target = target;
    if (m_vertical)
        m_vertical->SetTarget(target);
    if (m_horizontal)
        m_horizontal->SetTarget(target);
}

void BScrollView::SetBorder(border_style border)
{
    m_border = border;
    Invalidate();
}
