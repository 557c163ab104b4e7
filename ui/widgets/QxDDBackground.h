#pragma once

// A plain background: fills its rectangle with one colour. Its settings live
// in the configuration message: int32 "color" (a pixel 0xAARRGGBB, opaque
// white when missing) and bool "followall" (true when missing): a following
// background keeps its right and bottom edges on the host view's (size
// limits 8 to 2000 pixels). The library's presets (DrawerPresets.h) are
// configurations for it.
//
// Threads: the host window's thread with the window locked.

#include "color/QxColor.h"
#include "host/DrawerPresets.h"
#include "host/QxDirectDrawer.h"

class QxDDBackground : public QxDirectDrawer
{
public:
    QxDDBackground(BRect frame, const char* name, BMessage* configuration);
    QxDDBackground(BRect frame, const char* name, QxColor color, bool followAll = true);

    void DirectDraw(BRect update, BBitmap* target) override;

    QxColor BackgroundColor() const { return m_color; }
    // Replaces "color" in the configuration and invalidates.
    void SetBackgroundColor(QxColor color);
    bool FollowsAll() const { return m_follow_all; }

private:
    void configure();

    QxColor m_color = {255, 255, 255, 255};
    bool m_follow_all = true;
};

// Makes a drawer keep its right and bottom edges on the host view's, within
// the given size limits. Used by the drawers that fill their host.
void qx_follow_host_edges(QxDirectDrawer* drawer, float minimum, float maximum);
