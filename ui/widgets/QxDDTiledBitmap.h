#pragma once

// A background tiled with a picture from its frame's left-top; it keeps its
// right and bottom edges on the host view's (size limits 8 to 2000 pixels).
// The picture's alpha counts: 0 leaves what lies below, 255 covers it.
//
// Threads: the host window's thread with the window locked.

#include "host/QxDirectDrawer.h"

class BBitmap;

class QxDDTiledBitmap : public QxDirectDrawer
{
public:
    // With own, the drawer deletes the bitmap (when replaced or with
    // itself). A null or non-32-bit bitmap draws nothing.
    QxDDTiledBitmap(BRect frame, const char* name, BBitmap* bitmap, bool own);
    ~QxDDTiledBitmap() override;

    void DirectDraw(BRect update, BBitmap* target) override;

    void SetTileBitmap(BBitmap* bitmap, bool own);
    BBitmap* TileBitmap() const { return m_bitmap; }

private:
    BBitmap* m_bitmap;
    bool m_own;
};
