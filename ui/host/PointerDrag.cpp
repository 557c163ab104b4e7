/*
 * Polls the host for pointer movement, reporting each change before testing the buttons again.
 */
#include "host/PointerDrag.h"

#include <OS.h>

#include "host/QxBitmapView.h"

void follow_pointer_drag(QxBitmapView* host, BPoint where, uint32 buttons,
                         const std::function<bool(BPoint pointer)>& moved)
{
    BPoint last = where;
    uint32 held = buttons;
    while (held != 0) {
        snooze(20000);
        // A detached host leaves this untouched, so no stray move is reported.
        BPoint pointer = last;
        host->GetMouse(&pointer, &held);
        if (pointer == last)
            continue;
        last = pointer;
        if (!moved(pointer))
            return;
    }
}
