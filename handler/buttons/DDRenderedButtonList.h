#pragma once

#include <Invoker.h>
#include <host/QxDirectDrawer.h>

#include "HandlerMessages.h"

class BList;
class DDRenderedButton;

// The invisible drawer that holds the tool buttons of the editor window: it
// keeps at most one of them selected and tells the window what the user
// asked for. Its buttons deliver their presses to it (their target set);
// each answer is a copy of the selection message (TOVO_SELECT_TOOL in the editor
// window) with "index" (the button's place in the list), "state" (true to
// open the tool's editor, false to close it) and "clickpoint" (the press
// point on the screen), sent with Invoke to the window that holds the host
// view. A press with another button than the primary one on the label posts
// TOVO_TOOL_ABOUT with "index" instead and changes nothing.
//
// Ownership: the list owns the BList of its buttons, the host view the
// buttons; the invoker owns the selection message, the list the editor
// selection message (kept, not sent).
//
// Threads: MessageArrived runs on the press thread of a button and takes the
// window's lock around the buttons' changes; the rest runs with the window
// locked.
class DDRenderedButtonList : public QxDirectDrawer, public BInvoker
{
public:
    DDRenderedButtonList(BRect frame, const char* name);
    ~DDRenderedButtonList() override;

    // Moves the list with the window's right edge and stretches it to the
    // bottom; every button moves along.
    void WindowResized(float dw, float dh) override;
    void AttachedToParent() override;
    void MessageArrived(BMessage* message) override;

    BList* ButtonList() const { return m_buttons; }
    void SetSelectionMessage(BMessage* message) { SetMessage(message); }
    void SetEditorSelectionMessage(BMessage* message);
    BMessage* EditorSelectionMessage() const { return m_editor_selection; }

private:
    void target_window();
    void select_only(DDRenderedButton* button, bool editor);
    void send_selection(int32 index, bool state, BPoint point);

    BList* m_buttons;
    BMessage* m_editor_selection = nullptr;
};
