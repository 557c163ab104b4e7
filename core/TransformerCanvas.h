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

    // The view transform. The canvas may show the image at a scale of its
    // own (CanvasScale() screen pixels per image pixel) with the image point
    // CanvasBounds().LeftTop() at CanvasFrame().LeftTop(); tools and
    // everything they store stay in image coordinates and convert only here.
    // The defaults are those of an unscaled canvas.
    virtual float CanvasScale() const { return 1; }
    // Host view point of an image point, and back.
    virtual BPoint ImageToView(BPoint image) const
    {
        BRect frame = CanvasFrame();
        BRect bounds = CanvasBounds();
        return BPoint(image.x + frame.left - bounds.left, image.y + frame.top - bounds.top);
    }
    virtual BPoint ViewToImage(BPoint host) const
    {
        BRect frame = CanvasFrame();
        BRect bounds = CanvasBounds();
        return BPoint(host.x - frame.left + bounds.left, host.y - frame.top + bounds.top);
    }
    // The host view pixels that show the image pixels of r.
    virtual BRect ImageRectToView(BRect r) const
    {
        BPoint leftTop = ImageToView(r.LeftTop());
        BPoint rightBottom = ImageToView(r.RightBottom());
        return BRect(leftTop, rightBottom);
    }
};
