/*
 * Hosts a tool's own editor view in a window and carries apply, revert and update messages to it.
 * Open builds the window hidden, drops it if the tool gave no editor, and otherwise runs and shows
 * it. The constructor keeps an archive of the tool, which a revert puts back. A revert may finish
 * later on another thread, so it reaches the window through a messenger and not through a pointer.
 */
#include "auxiliary/TovoAddOnEditorWindow.h"

#include <cstdint>
#include <string>

#include <Button.h>
#include <InterfaceDefs.h>
#include <QxAddOnEditorView.h>
#include <QxCloseOnEscape.h>
#include <Screen.h>
#include <Transformer.h>
#include <View.h>

#include "window/WindowPlacement.h"

namespace {

window_look tool_look(Transformer* tool)
{
    return window_look(tool->GetInfo()->GetInt32("Look", B_FLOATING_WINDOW_LOOK));
}

window_feel tool_feel(Transformer* tool)
{
    return window_feel(tool->GetInfo()->GetInt32("Feel", B_NORMAL_WINDOW_FEEL));
}

// The value a tool's GetEditor returns for "no window wanted, no beep".
QxAddOnEditorView* const kNoEditorWanted = reinterpret_cast<QxAddOnEditorView*>(intptr_t(-1));

} // namespace

TovoAddOnEditorWindow::TovoAddOnEditorWindow(Transformer* tool, BRect ownerFrame, BPoint clickPoint)
    : BWindow(BRect(100, 100, 200, 200), "elementeditor", tool_look(tool), tool_feel(tool),
              B_NOT_MINIMIZABLE | B_NOT_ZOOMABLE | B_NOT_RESIZABLE | B_WILL_ACCEPT_FIRST_CLICK),
      m_tool(tool)
{
    // Archived before the editor exists, so that a revert leads back to the state before the
    // window's edits.
    m_tool->Archive(&m_backup, true);
    if (!Lock())
        return;
    BView* background = new BView(Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(220, 220, 220);
    AddChild(background);

    QxAddOnEditorView* editor = m_tool->GetEditor();
    // The marker value is no real object, so it is ruled out before the pointer is used.
    if (editor == nullptr || editor == kNoEditorWanted) {
        m_beep = editor == nullptr;
        Unlock();
        return;
    }
    m_editor_view = editor;
    background->AddChild(editor);
    *m_tool->EditorViewMessenger() = BMessenger(editor);
    BRect frame = editor->Frame();
    // A strip under the editor holds the Close button.
    const float strip = 30;
    // An editor frame of 200 x 100 gives a window of 200 x 130, with the button from x 126 to 190
    // and y 106 to 123.
    ResizeTo(frame.Width(), frame.Height() + strip);
    BRect bounds = Bounds();
    BButton* close = new BButton(BRect(bounds.right - 74, bounds.bottom - strip + 6,
                                       bounds.right - 10, bounds.bottom - 7),
                                 "close", "Close", new BMessage(B_QUIT_REQUESTED));
    background->AddChild(close);
    QxCloseOnEscape(this);
    refresh_title();
    place(ownerFrame, clickPoint);
    Unlock();
}

TovoAddOnEditorWindow::~TovoAddOnEditorWindow()
{
    // The tool outlives the window, so its messenger must not keep pointing at the view that goes
    // with it.
    if (m_editor_view != nullptr)
        *m_tool->EditorViewMessenger() = BMessenger();
}

BMessenger TovoAddOnEditorWindow::Open(Transformer* tool, BWindow* owner, BPoint clickPoint,
                                       thread_id* thread)
{
    if (tool == nullptr)
        return BMessenger();
    TovoAddOnEditorWindow* window =
        new TovoAddOnEditorWindow(tool, owner ? owner->Frame() : BRect(0, 0, 0, 0), clickPoint);
    if (!window->HasEditor()) {
        // Read now, because Quit deletes the window.
        bool beeping = window->m_beep;
        // Never started: Quit deletes it at once.
        if (window->Lock())
            window->Quit();
        if (beeping)
            beep();
        return BMessenger();
    }
    if (owner != nullptr)
        window->AddToSubset(owner);
    // Once shown, the window can close and delete itself on its own thread, so the messenger and
    // the thread id are taken before Show and the pointer is not used after it.
    BMessenger messenger(window);
    window->Run();
    if (thread != nullptr)
        *thread = window->Thread();
    window->Show();
    return messenger;
}

void TovoAddOnEditorWindow::refresh_title()
{
    const char* infoName = m_tool->GetInfo()->GetString("Name", "");
    const char* name = m_tool->Name();
    // A tool named "Eye" whose info name is "Clay" is titled "Eye (Clay)"; without a name of its
    // own it is titled "Clay".
    std::string title = infoName;
    if (name != nullptr && name[0] != '\0')
        title = std::string(name) + " (" + infoName + ")";
    SetTitle(title.c_str());
}

void TovoAddOnEditorWindow::place(BRect ownerFrame, BPoint clickPoint)
{
    // Beside the editor window, never over its tool buttons.
    BRect frame = Frame();
    MoveTo(tovo_place_beside_owner(ownerFrame, BScreen(this).Frame(), frame.Width(),
                                   frame.Height(), clickPoint.y, TOVO_TOOL_PANEL_WIDTH));
}

void TovoAddOnEditorWindow::show_reverted(const BMessenger& window)
{
    // Fails when the window is gone. On success the looper stays locked until the Unlock at the
    // end.
    if (!window.LockTarget())
        return;
    BLooper* looper = nullptr;
    window.Target(&looper);
    // The cast holds because the messenger was made from a TovoAddOnEditorWindow in
    // MessageReceived.
    auto* self = static_cast<TovoAddOnEditorWindow*>(looper);
    if (self->m_editor_view != nullptr)
        self->m_editor_view->Initialize();
    self->refresh_title();
    looper->Unlock();
}

void TovoAddOnEditorWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case TOVO_EDITOR_APPLY:
        if (m_editor_view != nullptr)
            m_editor_view->ApplyChanges();
        // Comes before Quit, after which no member may be touched.
        refresh_title();
        if (m_close_after_apply)
            Quit();
        break;
    case TOVO_EDITOR_REVERT: {
        // The tool takes the backup under the document's lock, perhaps once
        // a stroke has ended; the window then shows it.
        Transformer* tool = m_tool;
        // The callbacks get copies of the tool pointer, the backup and a messenger, not this,
        // since the window may have closed by the time they run.
        BMessage backup(m_backup);
        BMessenger self(this);
        m_tool->ChangeForWindow([tool, backup]() mutable { tool->UnArchive(&backup); },
                                [self] { show_reverted(self); });
        break;
    }
    case TOVO_EDITOR_UPDATE:
        if (m_editor_view != nullptr)
            m_editor_view->Initialize();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}
