/*
 * Builds a window around one line of drawers: the text is made first, since its frame decides the
 * size of the view and the window, and the window is shown only once it is sized and placed.
 */
#include "host/QxHelpWindow.h"

#include <Screen.h>

#include "host/QxBitmapView.h"
#include "widgets/QxDDBackground.h"
#include "widgets/QxDDString.h"

QxHelpWindow::QxHelpWindow(BPoint where, const char* text)
    : BWindow(BRect(where, where + BPoint(10, 10)), "Help Window", B_BORDERED_WINDOW_LOOK,
              B_FLOATING_ALL_WINDOW_FEEL, B_NOT_MOVABLE | B_AVOID_FRONT | B_AVOID_FOCUS)
{
    QxDDString* string = new QxDDString(BPoint(5, 3), "helptext", text != nullptr ? text : "",
                                        nullptr, nullptr, QXCOLOR_BLACK);
    BRect box = string->Frame();
    // The text starts at (5, 3), so these sums leave equal margins on opposite sides: an 80 x 12
    // text gives 90 x 18.
    BRect bounds(0, 0, box.Width() + 10, box.Height() + 6);
    QxBitmapView* view =
        new QxBitmapView(bounds, "mainview", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
    view->AddDirectDrawer(new QxDDBackground(bounds, "bg", {220, 250, 0, 255}, true));
    view->AddDirectDrawer(string);
    AddChild(view);
    ResizeTo(bounds.Width(), bounds.Height());
    // Kept on the main screen: moved left until its right edge meets it.
    BRect screen = BScreen().Frame();
    // Read after ResizeTo, so the right edge is that of the final size.
    BRect frame = Frame();
    if (frame.right > screen.right)
        MoveBy(screen.right - frame.right, 0);
    Show();
}
