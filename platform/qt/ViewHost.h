#pragma once

#include <vector>

#include <Rect.h>

class BLooper;
class BView;

namespace BPrivate {

class ViewState;

// What a view asks of the window it is in, so that views need not know
// windows: the window's state implements it. Called on the window's thread
// or with the window locked, except where a call says it locks itself.
class ViewHost
{
public:
    // The window's looper, for messages to its views.
    virtual BLooper* Looper() const = 0;
    // The window's top views, in order.
    virtual const std::vector<BView*>& TopViews() const = 0;
    // Takes a top view out of the window, taking the window's lock itself;
    // false when view is not one of its top views or the lock failed.
    virtual bool RemoveTopView(BView* view) = 0;
    // Any thread, without the lock.
    virtual bool IsHidden() const = 0;
    virtual BPoint ToScreen(BPoint windowPoint) const = 0;
    // Sends what was drawn to the native window (taking the lock itself);
    // SyncWindow() also waits until the native side has taken it.
    virtual void FlushWindow() = 0;
    virtual void SyncWindow() = 0;

    virtual BView* Focus() const = 0;
    virtual void SetFocus(BView* view) = 0;
    virtual void NavigateFocus(bool forward) = 0;
    virtual void PressDefaultButton(BView* from) = 0;
    // view gets the pointer until the buttons are up.
    virtual void SetMouseView(BView* view) = 0;
    // A view of the window leaves it.
    virtual void Forget(BView* view) = 0;
    // A frame in window coordinates, as whole pixels from its truncated
    // left-top; rect (local coordinates) of a view of this window, as the
    // pixels it touches that the view shows.
    virtual void InvalidateFrame(BRect frame) = 0;
    virtual void InvalidateView(const ViewState& view, BRect rect) = 0;

protected:
    ~ViewHost() = default;
};

} // namespace BPrivate
