#pragma once

#include <Rect.h>

// What Matter::DrawIfNeeded draws through: the view that shows a matter's
// output image (the canvas implements it). DrawIfNeeded calls, for each round
// of pending draws, LockDrawing(), then DrawMatter() with the union of the
// rectangles rendered since the last round, then UnlockDrawing(). No
// rendering by RenderClay overlaps a DrawMatter call.
//
// The calls come on whichever thread calls DrawIfNeeded, holding no lock of
// the matter; an implementation takes the locks it needs to draw (the host
// view's) in LockDrawing and releases them in UnlockDrawing.
class MatterDrawer
{
public:
    virtual ~MatterDrawer() = default;

    // Takes the locks drawing needs; false when drawing is impossible now
    // (the view is gone), which skips DrawMatter and UnlockDrawing.
    virtual bool LockDrawing() = 0;
    virtual void UnlockDrawing() = 0;
    // Shows the output image inside rect (image coordinates). The canvas of
    // the system redraws its whole frame, which is allowed.
    virtual void DrawMatter(BRect rect) = 0;
};
