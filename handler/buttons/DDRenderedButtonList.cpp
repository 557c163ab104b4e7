/*
 * Turns presses on the tool buttons into one selection and tells the window about it. A press
 * arrives as a message from a button; the list checks that the button is its own, changes the knob
 * states under the window lock, and sends the selection after unlocking. The editor knob toggles
 * the editor of a selected tool, and on an unselected tool selects it and opens its editor in one
 * step.
 */
#include "buttons/DDRenderedButtonList.h"

#include <List.h>
#include <Message.h>
#include <Window.h>
#include <host/QxBitmapView.h>

#include "buttons/DDRenderedButton.h"

DDRenderedButtonList::DDRenderedButtonList(BRect frame, const char* name)
    : QxDirectDrawer(frame, name, 0), m_buttons(new BList(20))
{
}

DDRenderedButtonList::~DDRenderedButtonList()
{
    delete m_buttons;
    delete m_editor_selection;
}

void DDRenderedButtonList::SetEditorSelectionMessage(BMessage* message)
{
    // Setting the message already held must not delete it, or the list would keep a dangling
    // pointer.
    if (message == m_editor_selection)
        return;
    delete m_editor_selection;
    m_editor_selection = message;
}

void DDRenderedButtonList::AttachedToParent()
{
    target_window();
}

// The window may not hold the host view yet when the list is added; a
// later press tries again.
void DDRenderedButtonList::target_window()
{
    QxBitmapView* host = Parent();
    // Once a valid target is set it stays, so repeated calls cost little and don't replace it.
    if (Messenger().IsValid() || host == nullptr || host->Window() == nullptr)
        return;
    SetTarget(host->Window());
}

void DDRenderedButtonList::WindowResized(float dw, float dh)
{
    BRect frame = Frame();
    MoveTo(BPoint(frame.left + dw, frame.top), true);
    ResizeTo(frame.Width(), frame.Height() + dh, true);
    for (int32 i = 0; i < m_buttons->CountItems(); i++) {
        DDRenderedButton* button = (DDRenderedButton*)m_buttons->ItemAt(i);
        BRect buttonFrame = button->Frame();
        button->MoveTo(BPoint(buttonFrame.left + dw, buttonFrame.top), true);
    }
}

void DDRenderedButtonList::MessageArrived(BMessage* message)
{
    if (message == nullptr)
        return;
    const uint32 what = message->what;
    if (what != TOVO_BUTTON_PRIMARY_CLICK && what != TOVO_BUTTON_SECONDARY_CLICK &&
        what != TOVO_BUTTON_EDITOR_CLICK)
        return;
    void* pointer = nullptr;
    message->FindPointer("DD", &pointer);
    DDRenderedButton* button = (DDRenderedButton*)pointer;
    // The pointer is only compared here. It is not followed until it has been found in the list,
    // so a message without "DD" or from a foreign button ends at the check below.
    const int32 index = m_buttons->IndexOf(button);
    if (index < 0)
        return;
    BPoint point;
    message->FindPoint("point", &point);

    QxBitmapView* host = Parent();
    if (host != nullptr && !host->Lock())
        return;
    target_window();
    const BPoint screenPoint = host != nullptr ? host->ConvertToScreen(point) : point;
    const uint8 knob = button->KnobState();
    // Masks off the editor bit, so both 1 and 129 count as selected.
    const bool selected = (knob & 0x7F) == TOVO_BUTTON_SELECTED;
    // -1: nothing to send; else the "state" to send.
    int32 send = -1;
    if (what == TOVO_BUTTON_SECONDARY_CLICK) {
        BMessage about(TOVO_TOOL_ABOUT);
        about.AddInt32("index", index);
        Messenger().SendMessage(&about);
    } else if (what == TOVO_BUTTON_PRIMARY_CLICK) {
        // A primary click on the selected button sends nothing and leaves its editor as it is.
        if (!selected) {
            select_only(button, false);
            send = 0;
        }
    } else if (selected && (knob & TOVO_BUTTON_EDITOR_OPEN)) {
        button->Enable(true, false);
        send = 0;
    } else if (selected) {
        button->Enable(true, true);
        send = 1;
    } else {
        select_only(button, true);
        send = 1;
    }
    if (host != nullptr)
        host->Unlock();
    if (send >= 0)
        send_selection(index, send == 1, screenPoint);
}

void DDRenderedButtonList::select_only(DDRenderedButton* button, bool editor)
{
    button->Enable(true, editor);
    // The new button is already enabled, so the loop skips it and disables whichever others are
    // still selected.
    for (int32 i = 0; i < m_buttons->CountItems(); i++) {
        DDRenderedButton* other = (DDRenderedButton*)m_buttons->ItemAt(i);
        if (other != button && (other->KnobState() & 0x7F) == TOVO_BUTTON_SELECTED) {
            other->Disable(true);
            other->Invalidate();
        }
    }
}

void DDRenderedButtonList::send_selection(int32 index, bool state, BPoint point)
{
    if (Message() == nullptr)
        return;
    // Works on a copy, because adding fields to the stored message would pile up another "index"
    // with every click.
    BMessage selection(*Message());
    selection.AddInt32("index", index);
    selection.AddBool("state", state);
    selection.AddPoint("clickpoint", point);
    Invoke(&selection);
}
