#pragma once

#include <Message.h>
#include <Messenger.h>
#include <Window.h>

class QxAddOn;
class QxAddOnEditorView;

// Commands of the add-on editor window.
#define QX_EDITOR_APPLY 'Appl'
#define QX_EDITOR_REVERT 'Reve'
#define QX_EDITOR_UPDATE 'Up!d'

// Hosts the parameter editor of one add-on object (QxAddOn::GetEditor)
// above "Revert", "Done" and "Apply". Revert brings back the parameters the
// add-on had when the window opened (however often Apply was pressed
// since), Apply has the editor write its values, Done closes the window.
// The window opens where the add-on's last editor window was closed (its
// "windowframe"), kept on the screen. An add-on without an editor closes
// the window at once, with a beep (none when GetEditor answered the value
// -1): the window may then be gone before the constructor's caller sees
// the pointer, so a caller keeps no pointer to the window it made.
//
// The add-on is borrowed and outlives the window; while the window is open
// the add-on's editor messenger points at the editor.
class QxAddOnEditorWindow : public BWindow
{
public:
    QxAddOnEditorWindow(QxAddOn* addOn, bool quitAfterApply);
    ~QxAddOnEditorWindow() override;

    void MessageReceived(BMessage* message) override;
    // Remembers the window's frame as the add-on's "windowframe".
    bool QuitRequested() override;

    QxAddOnEditorView* EditorView() const { return m_editor; }
    QxAddOn* AddOn() const { return m_add_on; }

private:
    void set_title();
    // Shows the add-on's values again in the window, if it is still there;
    // locks it (any thread).
    static void show_reverted(const BMessenger& window);

    QxAddOnEditorView* m_editor = nullptr;
    QxAddOn* m_add_on;
    BMessage m_backup;
    bool m_quit_after_apply;
};
