#pragma once

#include <Messenger.h>
#include <Window.h>

#include "HandlerMessages.h"

class BTextControl;

// A small bordered window, titled "String Editor", for typing one line of
// text: one label-less text field with the given text, focused. Enter sends
// the reply message, with "string" (the text) added, to the target and
// closes the window; Escape, or clicking elsewhere (losing activation),
// closes it without a reply.
//
// Ownership: the window keeps a copy of the reply; it deletes itself when it
// quits. The constructor shows the window.
class StringEditWindow : public BWindow
{
public:
    StringEditWindow(BRect frame, const char* text, BMessage* reply, BMessenger target);
    ~StringEditWindow() override;

    void MessageReceived(BMessage* message) override;
    void WindowActivated(bool active) override;

    BTextControl* TextControl() const { return m_control; }

private:
    BTextControl* m_control;
    BMessage* m_reply;
    BMessenger m_target;
    bool m_was_active = false;
    bool m_replied = false;
};
