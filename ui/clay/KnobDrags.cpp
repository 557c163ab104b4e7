#include "clay/KnobDrags.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <OS.h>

#include "host/QxBitmapView.h"
#include "host/QxDirectDrawer.h"
#include "widgets/QxDDString.h"

void follow_knob_drag(QxBitmapView* view, BPoint where, BPoint unit, float sensitivity,
                      const std::function<void(float change)>& moved)
{
    BPoint last = where;
    for (;;) {
        BPoint point = last;
        uint32 held = 0;
        view->GetMouse(&point, &held);
        if (!(held & B_PRIMARY_MOUSE_BUTTON))
            break;
        if (point != last) {
            float change =
                ((point.x - last.x) * unit.x + (point.y - last.y) * unit.y) * sensitivity;
            last = point;
            moved(change);
        }
        snooze(20000);
    }
}

void show_drag_text(QxDirectDrawer* drawer, QxDDString* info, const char* text)
{
    if (info == nullptr)
        return;
    QxBitmapView* view = drawer->Parent();
    if (view != nullptr && !view->Lock())
        return;
    info->SetText(text, nullptr);
    if (view != nullptr)
        view->Unlock();
}

void tell_drawer(QxDirectDrawer* target, uint32 what)
{
    if (target == nullptr)
        return;
    BMessage message(what);
    target->MessageArrived(&message);
}
