#pragma once

#include <OS.h>
#include <Rect.h>
#include <SupportDefs.h>

// What a tool needs of the canvas that shows its document's image: the
// document handler's image drawer implements it. The canvas is a drawer
// inside a host bitmap view; it shows the part Bounds() of the image (in image
// coordinates) inside its Frame() (in host view coordinates).
//
// Tools call it from the thread that runs the mouse press, while the canvas
// holds the document's lock.
class TransformerCanvas
{
public:
    virtual ~TransformerCanvas() = default;

    // The part of the image shown, in image coordinates.
    virtual BRect CanvasBounds() const = 0;
    // Where the canvas lies in its host view.
    virtual BRect CanvasFrame() const = 0;
    // Invalidates r, in host view coordinates, drawing it at once when
    // updateNow is set.
    virtual void InvalidateCanvas(BRect r, bool updateNow) = 0;
    // The pointer position in host view coordinates and the buttons held.
    virtual void GetHostMouse(BPoint* where, uint32* buttons) = 0;
    // GetHostMouse after waiting, at most timeout microseconds, until the
    // pointer changes after the read whose change count is *changes (which
    // it then sets to this read's count); true when it changed. A timeout of
    // 0 reads at once. This form, for canvases that cannot tell a change,
    // polls: it waits the whole timeout, reads, and takes the read as a
    // change.
    virtual bool WaitHostMouse(BPoint* where, uint32* buttons, uint32* changes,
                               bigtime_t timeout)
    {
        if (timeout > 0)
            snooze(timeout);
        GetHostMouse(where, buttons);
        ++*changes;
        return true;
    }
};
