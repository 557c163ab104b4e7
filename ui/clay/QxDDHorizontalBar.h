#pragma once

// A horizontal bar drawn from a master picture as QxDDBorder's frames are:
// the master's left half at the bar's left end, its middle column tiled
// across, its right half at the right end, all as high as the master. The
// bar keeps its right edge on the host view's, never narrower than the
// master; its height is the master's.
//
// Threads: the host window's thread with the window locked.

#include "clay/QxDDBorder.h"

class QxDDHorizontalBar : public QxDDBorder
{
public:
    QxDDHorizontalBar(BRect frame, const char* name, int32 flags, BMessage* configuration,
                      int32 masterWidth, int32 masterHeight, int32 mode, QxColor color,
                      const uint32* pixels);

    void DirectDraw(BRect update, BBitmap* target) override;
};
