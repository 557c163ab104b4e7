/*
 * Builds the picture of a view from its drawers, one after another, so later ones cover earlier
 * ones and their shadows. A drawer paints straight into the target or into its own backing bitmap,
 * which is reused until it is marked dirty.
 */
#include "host/DrawerCompose.h"

#include <Bitmap.h>

#include "host/QxBitmapView.h"
#include "host/QxDirectDrawer.h"
#include "pixels/PixelAlerts.h"

void QxDrawerCompose::Compose(const std::vector<QxDirectDrawer*>& drawers, BRect update,
                              BBitmap* target)
{
    if (!update.IsValid() || target == nullptr)
        return;
    for (QxDirectDrawer* d : drawers) {
        if (d->IsHidden() || !(d->m_flags & QX_WILL_DRAW))
            continue;
        BRect r = update & d->m_frame;
        if (r.IsValid()) {
            if (!(d->m_flags & QX_USE_BACKING_BITMAP)) {
                d->DirectDraw(r, target);
            } else if (d->m_backing_bitmap == nullptr) {
                show_pixel_alert(
                    "", "dd->backing_bitmap is NULL while the QX_USE_BACKING_BITMAP is set!",
                    d->Name() != nullptr ? d->Name() : "");
            } else {
                BBitmap* backing = d->m_backing_bitmap;
                // Clear the mark first: an invalidation that arrives while
                // the drawer paints marks it again for the next compose.
                if (d->m_backing_dirty.exchange(false)) {
                    BRect frame = d->m_frame;
                    // DirectDraw works from the drawer's frames, so both are moved for the backing
                    // and put back before the overlay below needs the real position. A shadow at
                    // 25, 25 of a frame at 20, 20 goes to 5, 5.
                    BRect shadowFrame = d->m_shadow_frame;
                    d->m_frame.OffsetTo(0, 0);
                    d->m_shadow_frame.OffsetBy(-frame.left, -frame.top);
                    if (!(d->m_flags & QX_KEEP_BACKING_CONTENTS))
                        QxBitmapView::FillRectangle(backing, backing->Bounds(), QXCOLOR_TRANSPARENT,
                                                    B_OP_COPY);
                    // The whole frame is painted, not just r, because the dirty mark is gone for
                    // all of it.
                    d->DirectDraw(d->m_frame, backing);
                    d->m_frame = frame;
                    d->m_shadow_frame = shadowFrame;
                }
                QxBitmapView::OverlayBitmap(target, r, backing, d->m_frame.LeftTop(), BPoint(0, 0),
                                            B_OP_COPY);
            }
        }
        // Tested apart from the frame, since the shadow may reach into the update area when the
        // frame does not.
        if (d->m_shadow_size != 0) {
            BRect s = update & d->m_shadow_frame;
            if (s.IsValid())
                d->CastShadow(target, s);
        }
    }
}
