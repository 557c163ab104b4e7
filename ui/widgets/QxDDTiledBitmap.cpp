/*
 * Covers the drawer's frame with copies of one 32-bit picture, handing each row of tiles that
 * meets the update to QxBitmapView. DirectDraw reads m_bitmap anew on each call, so SetTileBitmap
 * only has to swap the pointer and invalidate. m_own decides whether the next swap or the
 * destructor frees the picture.
 */
#include "widgets/QxDDTiledBitmap.h"

#include <cmath>

#include <Bitmap.h>

#include "host/QxBitmapView.h"
#include "widgets/QxDDBackground.h"

QxDDTiledBitmap::QxDDTiledBitmap(BRect frame, const char* name, BBitmap* bitmap, bool own)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW), m_bitmap(bitmap), m_own(own)
{
    qx_follow_host_edges(this, 8, 2000);
}

QxDDTiledBitmap::~QxDDTiledBitmap()
{
    if (m_own)
        delete m_bitmap;
}

void QxDDTiledBitmap::SetTileBitmap(BBitmap* bitmap, bool own)
{
    if (m_own && bitmap != m_bitmap)
        delete m_bitmap;
    m_bitmap = bitmap;
    m_own = own;
    Invalidate();
}

void QxDDTiledBitmap::DirectDraw(BRect update, BBitmap* target)
{
    if (m_bitmap == nullptr || !m_bitmap->IsValid())
        return;
    color_space space = m_bitmap->ColorSpace();
    if (space != B_RGB32 && space != B_RGBA32)
        return;
    BRect clip = update & Frame();
    if (!clip.IsValid())
        return;
    int32 width = (int32)m_bitmap->Bounds().Width() + 1;
    int32 height = (int32)m_bitmap->Bounds().Height() + 1;
    uint32* pixels = static_cast<uint32*>(m_bitmap->Bits());
    int32 stride = m_bitmap->BytesPerRow() / 4;
    BRect frame = Frame();
    // Only the rows of tiles that meet the clip.
    float origin = floorf(frame.top);
    // Rows count from the frame's top: with origin 10, height 16 and a clip from 30 to 60, rows 1
    // to 3 are drawn, at 26, 42 and 58.
    int32 first = (int32)floorf((clip.top - origin) / height);
    int32 last = (int32)floorf((clip.bottom - origin) / height);
    for (int32 row = first; row <= last; row++) {
        float top = origin + row * height;
        BRect band(frame.left, top, frame.right, top + height - 1);
        QxBitmapView::HorizontalyTileImage(target, clip, band, pixels, width, height, stride);
    }
}
