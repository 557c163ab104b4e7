#pragma once

// The small floating window that shows a drawer's help text next to the
// pointer (help mode 2 of QxBitmapView): black text on yellow-green, above
// every window, neither movable nor taking the focus, kept on the main
// screen. It opens shown; send it B_QUIT_REQUESTED to close it.

#include <Point.h>
#include <Window.h>

class QxHelpWindow : public BWindow
{
public:
    // where is in screen coordinates: the window's left-top corner.
    QxHelpWindow(BPoint where, const char* text);
};
