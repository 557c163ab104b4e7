/*
 * Draws a triangle as a stack of pixel rows and, on a press, sends a message and then opens a
 * menu. The menu pointer and its screen position are read under the host's lock, which is released
 * before either is used.
 */
#include "widgets/QxDDTriangle.h"

#include <cmath>

#include <PopUpMenu.h>
#include <Window.h>

#include "host/QxBitmapView.h"

void qx_fill_down_triangle(BBitmap* target, BRect clip, BRect box, int32 size, QxColor color)
{
    float centre = floorf((box.left + box.right) / 2);
    float top = floorf((box.top + box.bottom - size) / 2) + 1;
    // Each row is two pixels narrower than the one above: size 4 in a box from 0 to 10 gives rows
    // 4 to 7, spanning 7, 5, 3 and 1 pixels.
    for (int32 k = 0; k < size; k++) {
        float half = size - 1 - k;
        BRect row(centre - half, top + k, centre + half, top + k);
        row = row & clip;
        if (row.IsValid())
            QxBitmapView::FillRectangle(target, row, color, B_OP_COPY);
    }
}

QxDDTriangle::QxDDTriangle(BRect frame, const char* name, BMessage* message, BPopUpMenu* menu,
                           QxColor color, int32 size)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW | QX_WANTS_MOUSE_DOWN),
      BInvoker(message, nullptr, nullptr), m_menu(menu), m_color(color), m_size(size)
{
}

QxDDTriangle::~QxDDTriangle()
{
    delete m_menu;
}

void QxDDTriangle::SetMenu(BPopUpMenu* menu)
{
    if (menu != m_menu)
        delete m_menu;
    m_menu = menu;
}

void QxDDTriangle::DirectDraw(BRect update, BBitmap* target)
{
    BRect clip = update & Frame();
    if (clip.IsValid())
        qx_fill_down_triangle(target, clip, Frame(), m_size, m_color);
}

void QxDDTriangle::MouseDown(BPoint, int32, int32, int32)
{
    QxBitmapView* host = Parent();
    if (host == nullptr || !host->Lock())
        return;
    if (!Messenger().IsValid() && host->Window() != nullptr)
        SetTarget(host->Window());
    BPoint where = host->ConvertToScreen(Frame().LeftTop());
    BPopUpMenu* menu = m_menu;
    // The menu's Go returns only once the menu has closed, so holding the lock across it would
    // block the host window.
    host->Unlock();
    if (Message() != nullptr)
        Invoke();
    if (menu != nullptr)
        menu->Go(where, true, true);
}
