/*
 * Keeps to one About window per record: the record holds the window's messenger, and while that is
 * still valid the existing window is shown instead of a new one being made.
 */
#include <Message.h>
#include <Window.h>

#include "QxAboutWindow.h"
#include "QxAddOnHandler.h"
#include "QxAddOnInfo.h"

void QxAddOnHandler::AboutRequested(QxAddOnInfo* record)
{
    if (!record)
        return;
    if (record->AboutWindow()->IsValid()) {
        show_about_window(*record->AboutWindow());
        return;
    }
    BWindow* window = PrepareAboutWindow(record);
    if (!window)
        return;
    *record->AboutWindow() = BMessenger(window);
    window->Show();
}

BWindow* QxAddOnHandler::PrepareAboutWindow(QxAddOnInfo* record)
{
    // Stands in for a missing record or Info.
    BMessage empty;
    return make_add_on_about_window(record && record->Info() ? record->Info() : &empty);
}
