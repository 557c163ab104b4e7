/*
 * The constructor sets the bar's edges, minimum width and height, and DirectDraw then composes the
 * bar from the master's pixels: two end pieces copied at fixed size and the strip between them
 * tiled.
 */
#include "clay/QxDDHorizontalBar.h"

#include <algorithm>
#include <cmath>

#include "host/QxBitmapView.h"

QxDDHorizontalBar::QxDDHorizontalBar(BRect frame, const char* name, int32 flags,
                                     BMessage* configuration, int32 masterWidth, int32 masterHeight,
                                     int32 mode, QxColor color, const uint32* pixels)
    : QxDDBorder(frame, name, flags, configuration, masterWidth, masterHeight, mode, color, pixels)
{
    SetEdgeRelative(QX_BOTTOM_EDGE, nullptr, 0, 0, 0);
    SetSizeLimits(MasterWidth() - 1, -1, -1, -1);
    // BRect edges are inclusive, so a master 20 rows high gives bottom = top + 19.
    BRect fitted = Frame();
    fitted.bottom = fitted.top + MasterHeight() - 1;
    SetFrame(fitted, false);
}

void QxDDHorizontalBar::DirectDraw(BRect update, BBitmap* target)
{
    BRect clip = update & Frame();
    if (!clip.IsValid())
        return;
    BRect f = Frame();
    f = BRect(floorf(f.left), floorf(f.top), floorf(f.right), floorf(f.bottom));
    int32 w = MasterWidth();
    int32 h = MasterHeight();
    int32 cw = CornerWidth();
    uint32* m = const_cast<uint32*>(Master());
    int32 middle = std::max<int32>(1, w - 2 * cw);
    if (cw > 0) {
        QxBitmapView::DrawImage(target, clip, BRect(f.left, f.top, f.left + cw - 1, f.bottom), m,
                                cw, h, w);
        QxBitmapView::DrawImage(target, clip, BRect(f.right - cw + 1, f.top, f.right, f.bottom),
                                m + (w - cw), cw, h, w);
    }
    // The ends cover cw columns each; with cw 32 and a bar from 0 to 63 this runs from 32 to 31,
    // which is invalid, so nothing is tiled.
    BRect between(f.left + cw, f.top, f.right - cw, f.bottom);
    if (between.IsValid())
        QxBitmapView::HorizontalyTileImage(target, clip, between, m + cw, middle, h, w);
}
