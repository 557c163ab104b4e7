#pragma once

// A pointer drawn by the interface itself: the hand cursor's shape in a 20 x
// 20 drawer that follows every pointer position near the host view, 2 pixels
// right of and below it. For screenshots and recordings in which the
// system's own pointer does not show.
//
// Threads: GlobalMouseMoved comes from the host's mouser thread with the
// window locked; drawing on the window thread, locked.

#include "host/QxDirectDrawer.h"

class BBitmap;

class QxDDMouser : public QxDirectDrawer
{
public:
    // Flags QX_WILL_DRAW | QX_WANTS_GLOBAL_MOUSE_MOVED; the frame is made 20
    // x 20 at its left-top.
    QxDDMouser(BRect frame, const char* name);
    ~QxDDMouser() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void GlobalMouseMoved(BPoint where) override;

    BBitmap* Picture() const { return m_picture; }

private:
    BBitmap* m_picture;
};
