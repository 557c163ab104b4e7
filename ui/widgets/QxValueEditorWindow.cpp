#include "widgets/QxValueEditorWindow.h"

#include <algorithm>
#include <cstring>

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <TextControl.h>
#include <TextView.h>

#include "widgets/QxValueEditorWindowFilter.h"

namespace {

// Bordered look, floating-subset feel, and flags not movable, not
// resizable, not closable, not zoomable, not minimizable.
constexpr window_look kEditorLook = window_look(20);
constexpr window_feel kEditorFeel = window_feel(4);
constexpr uint32 kEditorFlags = 0x4063;
constexpr float kEditorHeight = 25;

BRect editor_frame(BRect frame)
{
    frame.bottom = frame.top + kEditorHeight;
    return frame;
}

} // namespace

QxValueEditorWindow::QxValueEditorWindow(BRect frame, char* buffer, int32 length)
    : BWindow(editor_frame(frame), "Value Editor", kEditorLook, kEditorFeel, kEditorFlags),
      m_buffer(buffer), m_length(length)
{
    const char* text = buffer != nullptr && length > 0 ? buffer : "";
    // The text may fill the buffer without a terminating null.
    std::string shown(text, buffer != nullptr && length > 0 ? strnlen(text, length) : 0);
    m_control = new BTextControl(Bounds(), "value", nullptr, shown.c_str(), nullptr, B_FOLLOW_ALL,
                                 B_WILL_DRAW | B_NAVIGABLE);
    m_control->SetDivider(0);
    AddChild(m_control);
    AddCommonFilter(new QxValueEditorWindowFilter);
    m_control->TextView()->MakeFocus(true);
    m_control->TextView()->SelectAll();
}

QxValueEditorWindow::~QxValueEditorWindow() = default;

void QxValueEditorWindow::Quit()
{
    if (m_buffer != nullptr && m_length > 0) {
        const char* text = m_control->Text();
        size_t size = std::min(strlen(text), (size_t)(m_length - 1));
        memcpy(m_buffer, text, size);
        m_buffer[size] = '\0';
        // Quit can be asked for more than once; the text goes back once.
        m_buffer = nullptr;
    }
    BWindow::Quit();
}

void QxValueEditorWindow::WindowActivated(bool active)
{
    // Only a loss counts: a deactivation that arrives before the editor was
    // ever active (the window that opened it becoming active late) is none.
    if (active)
        m_was_active = true;
    else if (m_was_active)
        PostMessage(B_QUIT_REQUESTED);
}

status_t QxValueEditorWindow::EditValue(BRect frame, char* buffer, int32 length)
{
    QxValueEditorWindow* editor = new QxValueEditorWindow(frame, buffer, length);
    // Held across Show so that the window cannot quit (and delete itself)
    // before its thread is known.
    if (!editor->Lock())
        return B_ERROR;
    editor->Show();
    thread_id thread = editor->Thread();
    editor->Unlock();
    if (thread < 0)
        return thread;
    status_t exitValue = B_OK;
    wait_for_thread(thread, &exitValue);
    return B_OK;
}
