// The tree of views: each view's hidden state, the surface, window and
// bitmap a tree draws into, attaching and detaching, and the resizing modes.

#include <View.h>
#include <Window.h>

#include "ViewState.h"
#include "WindowState.h"

namespace BPrivate {

ViewState* view_state(const BView* view)
{
    return view ? view->State() : nullptr;
}

void set_view_surface(BView* view, ViewSurface* surface, BWindow* window, BBitmap* bitmap)
{
    ViewState* state = view_state(view);
    // Every view of a window is one of the window looper's handlers.
    if (state->window != window) {
        if (state->window != nullptr)
            state->window->RemoveHandler(view);
        if (window != nullptr)
            window->AddHandler(view);
    }
    state->surface = surface;
    state->window = window;
    state->host = window != nullptr ? window->State() : nullptr;
    state->bitmap = bitmap;
    for (BView* child : state->children)
        set_view_surface(child, surface, window, bitmap);
}

void attach_view_tree(BView* view)
{
    view->AttachedToWindow();
    // A hook may add or remove children; walk a copy.
    std::vector<BView*> children = view_state(view)->children;
    for (BView* child : children)
        attach_view_tree(child);
    view->AllAttached();
}

void detach_view_tree(BView* view)
{
    std::vector<BView*> children = view_state(view)->children;
    for (BView* child : children)
        detach_view_tree(child);
    view->DetachedFromWindow();
    view->AllDetached();
}

// One edge of a resizing mode: how far the edge moves when the parent grows
// by delta. rule names the parent edge followed (see InterfaceDefs.h).
static float edge_shift(uint32 rule, float delta, bool horizontal)
{
    uint32 near = horizontal ? _VIEW_LEFT_ : _VIEW_TOP_;
    uint32 far = horizontal ? _VIEW_RIGHT_ : _VIEW_BOTTOM_;
    if (rule == far)
        return delta;
    if (rule == _VIEW_CENTER_)
        return delta / 2;
    (void)near;
    return 0;
}

void follow_parent_resize(BView* child, float dx, float dy)
{
    ViewState* state = view_state(child);
    uint32 mode = state->resizing_mode;
    uint32 topRule = (mode >> 12) & 0xf;
    uint32 leftRule = (mode >> 8) & 0xf;
    uint32 bottomRule = (mode >> 4) & 0xf;
    uint32 rightRule = mode & 0xf;
    BRect frame = state->frame;
    float width = frame.Width();
    float height = frame.Height();
    frame.left += edge_shift(leftRule, dx, true);
    frame.right =
        rightRule == 0 ? frame.left + width : frame.right + edge_shift(rightRule, dx, true);
    frame.top += edge_shift(topRule, dy, false);
    frame.bottom =
        bottomRule == 0 ? frame.top + height : frame.bottom + edge_shift(bottomRule, dy, false);
    if (frame.right < frame.left)
        frame.right = frame.left;
    if (frame.bottom < frame.top)
        frame.bottom = frame.top;
    if (frame == state->frame)
        return;
    if (frame.LeftTop() != state->frame.LeftTop())
        child->MoveTo(frame.LeftTop());
    if (frame.Width() != state->frame.Width() || frame.Height() != state->frame.Height())
        child->ResizeTo(frame.Width(), frame.Height());
}

} // namespace BPrivate
