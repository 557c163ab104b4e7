#pragma once

// A bar four pixels thick that the user drags to split an interface: its
// configuration's int32 "direction" makes it a horizontal bar (1: four
// pixels high) or a vertical one (2, the default: four pixels wide), drawn
// as four lines in the int32 colours "color1" to "color4" (pixels
// 0xAARRGGBB; opaque greys 150, 250, 220 and 20 by default). A press drags
// it along its one free axis (a vertical bar sideways, a horizontal one up
// and down), polling the pointer every 20 ms while a button is held; after
// each move the host lays its drawers out again, so drawers placed relative
// to the bar follow it.
//
// Threads: the drag runs on the press's thread and locks the host window
// for each move; everything else runs with the window locked.

#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

enum : int32
{
    QX_SPLIT_HORIZONTAL = 1,
    QX_SPLIT_VERTICAL = 2,
};

class QxDDSplitterBar : public QxDirectDrawer
{
public:
    // Flags QX_WILL_DRAW | QX_WANTS_MOUSE_DOWN; the frame is made four
    // pixels thick across its direction.
    QxDDSplitterBar(BRect frame, const char* name, BMessage* configuration = nullptr);

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    int32 Direction() const { return m_direction; }
    void SetDirection(int32 direction);
    QxColor LineColor(int32 line) const { return m_colors[line]; }

    // Where the bar goes when the pointer is at where, having been pressed
    // grab away from the bar's left-top: only the free coordinate changes.
    BPoint DragPosition(BPoint where, BPoint grab) const;

private:
    void fit_frame();

    int32 m_direction;
    QxColor m_colors[4];
};
