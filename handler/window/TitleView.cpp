/*
 * Draws the title once into an off-screen bitmap when the view is made, and answers later updates
 * by copying that bitmap.
 */
#include "window/TitleView.h"

#include <Bitmap.h>
#include <Font.h>

namespace {

BBitmap* render_title(BRect frame, const char* title)
{
    BRect bounds = frame.OffsetToCopy(0, 0);
    BBitmap* picture = new BBitmap(bounds, B_RGB32, true);
    BView* view = new BView(bounds, "title", B_FOLLOW_NONE, B_WILL_DRAW);
    picture->AddChild(view);
    if (picture->Lock()) {
        view->SetHighColor(120, 120, 120);
        view->FillRect(bounds);
        BFont font(be_plain_font);
        font.SetSize(10);
        view->SetFont(&font);
        view->SetHighColor(255, 255, 255);
        view->SetLowColor(120, 120, 120);
        view->DrawString(title != nullptr ? title : "", BPoint(6, 10));
        view->SetHighColor(180, 180, 180);
        view->StrokeLine(BPoint(0, bounds.bottom), BPoint(bounds.right, bounds.bottom));
        // The drawing is only queued for the app server, so this waits until it has reached the
        // bitmap before the view is taken out.
        view->Sync();
        picture->RemoveChild(view);
        picture->Unlock();
    }
    delete view;
    return picture;
}

} // namespace

TitleView::TitleView(BRect frame, const char* title, uint32 resizingMode, uint32 flags)
    : BView(frame, "title", resizingMode, flags), m_picture(render_title(frame, title))
{
    // Draw paints the bar itself, so the server need not clear it first, which would flicker.
    SetViewColor(B_TRANSPARENT_COLOR);
}

TitleView::~TitleView()
{
    delete m_picture;
}

void TitleView::Draw(BRect)
{
    DrawBitmap(m_picture, BPoint(0, 0));
}
