/*
 * Edits one line of text in a small window and answers with a copy of the caller's message. The
 * constructor builds the window to the field's height and shows it. Enter ends in
 * TOVO_STRING_MODIFIED, which sends the reply and quits; Escape and loss of activation ask the
 * window to quit without one.
 */
#include "auxiliary/StringEditWindow.h"

#include <algorithm>

#include <Message.h>
#include <TextControl.h>
#include <TextView.h>

#include "auxiliary/StringEditWindowFilter.h"

namespace {

// Bordered, neither resizable, zoomable nor minimizable.
constexpr window_look kEditorLook = window_look(20);
constexpr uint32 kEditorFlags = 0x4042;

} // namespace

StringEditWindow::StringEditWindow(BRect frame, const char* text, BMessage* reply,
                                   BMessenger target)
    : BWindow(frame, "String Editor", kEditorLook, B_NORMAL_WINDOW_FEEL, kEditorFlags),
      m_reply(reply != nullptr ? new BMessage(*reply) : nullptr), m_target(target)
{
    m_control = new BTextControl(Bounds(), "string", nullptr, text != nullptr ? text : "",
                                 new BMessage(TOVO_STRING_MODIFIED), B_FOLLOW_ALL,
                                 B_WILL_DRAW | B_NAVIGABLE);
    m_control->SetDivider(0);
    float width = 0, height = 0;
    // The given frame decides the position and width; its height gives way to the field's
    // preferred one, of at least 1.
    m_control->GetPreferredSize(&width, &height);
    height = std::max(height, 1.0f);
    m_control->ResizeTo(Bounds().Width(), height);
    ResizeTo(Bounds().Width(), height);
    AddChild(m_control);
    AddCommonFilter(new StringEditWindowFilter);
    m_control->TextView()->MakeFocus(true);
    // Show starts the window's thread, so it comes last; from here on the window may be used from
    // outside only with its lock held.
    Show();
}

StringEditWindow::~StringEditWindow()
{
    delete m_reply;
}

void StringEditWindow::MessageReceived(BMessage* message)
{
    if (message->what != TOVO_STRING_MODIFIED) {
        BWindow::MessageReceived(message);
        return;
    }
    // The field and the filter may both ask; the reply goes once.
    if (m_replied)
        return;
    m_replied = true;
    if (m_reply != nullptr) {
        BMessage reply(*m_reply);
        reply.AddString("string", m_control->Text());
        m_target.SendMessage(&reply);
    }
    Quit();
}

void StringEditWindow::WindowActivated(bool active)
{
    // A deactivation before the window was ever active is none.
    if (active)
        m_was_active = true;
    else if (m_was_active)
        PostMessage(B_QUIT_REQUESTED);
}
