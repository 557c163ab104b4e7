/*
 * Puts an add-on's editor view into a window with three buttons and carries their commands to the
 * editor and the add-on. The constructor backs up the add-on's parameters, lays the window out
 * around the editor and shows it; after that, work arrives as messages in MessageReceived. A null
 * m_editor marks a window that got no editor, and the message handling, QuitRequested and the
 * destructor test for it. Revert goes through the add-on and comes back in show_reverted, by which
 * time the window may have closed.
 */
#include "QxAddOnEditorWindow.h"

#include <cstring>
#include <string>

#include <Button.h>
#include <InterfaceDefs.h>
#include <Screen.h>
#include <View.h>

#include "QxAddOn.h"
#include "QxAddOnEditorView.h"
#include "QxEtchedBackground.h"

namespace {

// What GetEditor answers for an add-on that wants no window and no beep.
QxAddOnEditorView* const kNoEditorQuietly = reinterpret_cast<QxAddOnEditorView*>(-1);

} // namespace

QxAddOnEditorWindow::QxAddOnEditorWindow(QxAddOn* addOn, bool quitAfterApply)
    : BWindow(BRect(100, 100, 321, 200), "elementeditor", B_TITLED_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
      m_add_on(addOn), m_quit_after_apply(quitAfterApply)
{
    QxAddOnEditorView* editor = addOn != nullptr ? addOn->GetEditor() : nullptr;
    if (editor == nullptr || editor == kNoEditorQuietly) {
        if (editor == nullptr)
            beep();
        // Started first: the quit may delete the window at once, and Run()
        // still reads it.
        Run();
        PostMessage(B_QUIT_REQUESTED);
        return;
    }
    // Taken before the editor joins the window, so Revert leads back to the values from before the
    // user could edit.
    addOn->Archive(&m_backup, true);
    m_editor = editor;

    BRect editorBounds = editor->Bounds();
    // At a width of 222 the buttons span 5 to 69, 79 to 143 and 153 to 217. In a narrower window
    // Done, placed from the right edge, would run into Revert.
    if (editorBounds.Width() < 222)
        editor->ResizeTo(222, editorBounds.Height());
    editorBounds = editor->Bounds();
    // The extra 40 makes room for the button row: an editor 100 high gives a window 140 high with
    // buttons from 110 to 125.
    ResizeTo(editorBounds.Width(), editorBounds.Height() + 40);
    BRect bounds = Bounds();
    QxEtchedBackground* background = new QxEtchedBackground(bounds, editorBounds.bottom + 4);
    AddChild(background);
    editor->MoveTo(0, 0);
    background->AddChild(editor);
    *addOn->EditorViewMessenger() = BMessenger(editor);

    const float top = bounds.bottom - 30;
    const uint32 follow = B_FOLLOW_LEFT | B_FOLLOW_TOP;
    background->AddChild(new BButton(BRect(5, top, 69, top + 15), "revert", "Revert",
                                     new BMessage(QX_EDITOR_REVERT), follow));
    background->AddChild(new BButton(BRect(bounds.right - 143, top, bounds.right - 79, top + 15),
                                     "cancel", "Done", new BMessage(B_QUIT_REQUESTED), follow));
    background->AddChild(new BButton(BRect(bounds.right - 69, top, bounds.right - 5, top + 15),
                                     "apply", "Apply", new BMessage(QX_EDITOR_APPLY), follow));
    set_title();

    // Where the add-on's last editor window was, kept wholly on the screen;
    // an add-on that never had one keeps the default place.
    BRect remembered = addOn->WindowFrame();
    if (remembered.IsValid())
        MoveTo(remembered.LeftTop());
    // Right and bottom are corrected first, left and top last, so the top left corner wins when
    // the window exceeds the screen. On a screen from 0 to 1023, a frame from 900 to 1122 moves by
    // -99; one from 100 to 1322 first gets -299, then -100, and starts at 0.
    BRect frame = Frame();
    BRect screen = BScreen(this).Frame();
    float dx = 0, dy = 0;
    if (frame.right > screen.right)
        dx = screen.right - frame.right;
    if (frame.left + dx < screen.left)
        dx = screen.left - frame.left;
    if (frame.bottom > screen.bottom)
        dy = screen.bottom - frame.bottom;
    if (frame.top + dy < screen.top)
        dy = screen.top - frame.top;
    if (dx != 0 || dy != 0)
        MoveBy(dx, dy);
    Show();
}

QxAddOnEditorWindow::~QxAddOnEditorWindow()
{
    // The editor goes with the window.
    if (m_editor != nullptr && m_add_on != nullptr)
        *m_add_on->EditorViewMessenger() = BMessenger();
}

void QxAddOnEditorWindow::set_title()
{
    // An add-on named "Left" whose Info says "Clay" gives "Left (Clay)", an unnamed one just
    // "Clay". Apply and Revert call this again because either may change the name.
    const char* infoName = m_add_on->GetInfo()->GetString("Name", "");
    const char* name = m_add_on->Name();
    if (name != nullptr && name[0] != '\0') {
        std::string title = std::string(name) + " (" + infoName + ")";
        SetTitle(title.c_str());
    } else {
        SetTitle(infoName);
    }
}

void QxAddOnEditorWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case QX_EDITOR_APPLY:
        if (m_editor == nullptr)
            break;
        m_editor->ApplyChanges();
        set_title();
        if (m_quit_after_apply)
            PostMessage(B_QUIT_REQUESTED);
        break;
    case QX_EDITOR_REVERT: {
        if (m_editor == nullptr)
            break;
        // The add-on may take the backup later, once it may (see
        // QxAddOn::ChangeForWindow); the window then shows it.
        QxAddOn* addOn = m_add_on;
        // The closures hold their own copy of the backup and a messenger instead of this, since
        // they may run after the window is gone. m_backup stays whole for another Revert.
        BMessage backup(m_backup);
        BMessenger self(this);
        m_add_on->ChangeForWindow([addOn, backup]() mutable { addOn->UnArchive(&backup); },
                                  [self] { show_reverted(self); });
        break;
    }
    case QX_EDITOR_UPDATE:
        if (m_editor == nullptr)
            break;
        m_editor->Initialize();
        m_editor->ApplyChanges();
        break;
    default:
        BWindow::MessageReceived(message);
    }
}

void QxAddOnEditorWindow::show_reverted(const BMessenger& window)
{
    // Fails when the window no longer exists; on success the window stays locked, and so alive,
    // until the Unlock below.
    if (!window.LockTarget())
        return;
    BLooper* looper = nullptr;
    window.Target(&looper);
    auto* self = static_cast<QxAddOnEditorWindow*>(looper);
    self->m_editor->Initialize();
    self->m_editor->ApplyChanges();
    self->set_title();
    looper->Unlock();
}

bool QxAddOnEditorWindow::QuitRequested()
{
    // A window without an editor never got its proper place, so it leaves the remembered frame
    // alone.
    if (m_editor != nullptr && m_add_on != nullptr)
        m_add_on->SetWindowFrame(Frame());
    return true;
}
