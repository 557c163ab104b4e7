#pragma once

// A small triangle pointing down that opens a menu: a press sends the
// triangle's message (to the host view's window when it has no target yet),
// then shows its menu, when it has one, at the frame's left-top and waits for
// the choice, whose item sends its own message. The shape editors use it as
// their settings menu (message 'Conf').
//
// Threads: the press runs on its own thread; the menu is shown from there
// without the window lock (the window keeps drawing meanwhile).

#include <Invoker.h>

#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BPopUpMenu;

class QxDDTriangle : public QxDirectDrawer, public BInvoker
{
public:
    // message (may be null) and menu (may be null) are owned; size is the
    // triangle's height in pixels (its base is twice as wide, less one).
    QxDDTriangle(BRect frame, const char* name, BMessage* message, BPopUpMenu* menu, QxColor color,
                 int32 size);
    ~QxDDTriangle() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    // Replaces (and deletes) the menu.
    void SetMenu(BPopUpMenu* menu);
    BPopUpMenu* Menu() const { return m_menu; }
    QxColor Color() const { return m_color; }
    int32 Size() const { return m_size; }

private:
    BPopUpMenu* m_menu;
    QxColor m_color;
    int32 m_size;
};

// Fills a triangle pointing down with its apex row centred under box's top
// row: row k of size rows spans 2 (size - k) - 1 pixels; only inside clip.
void qx_fill_down_triangle(BBitmap* target, BRect clip, BRect box, int32 size, QxColor color);
