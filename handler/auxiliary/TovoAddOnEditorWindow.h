#pragma once

#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <Window.h>

#include "HandlerMessages.h"

class QxAddOnEditorView;
class Transformer;

// The window of one tool's parameter editor ("elementeditor"): the tool's
// editor view (QxAddOnEditorView) on a grey background, titled with the
// tool's name, placed right of the editor window at the height of the click
// that opened it and kept on the screen. A tool without an editor gives a
// window that quits at once (with a beep when the tool has none at all).
//
// The tool is borrowed from the document, which outlives the window (the
// editor window closes its tool editor when it goes). The window runs on its
// own thread; the tool's editor messenger points at the editor view while
// the window is open.
class TovoAddOnEditorWindow : public BWindow
{
public:
    // The window, hidden; HasEditor() says whether it got the tool's editor.
    TovoAddOnEditorWindow(Transformer* tool, BRect ownerFrame, BPoint clickPoint);
    ~TovoAddOnEditorWindow() override;

    // Makes the window, adds it to owner's subset and shows it; a messenger
    // to it, or an invalid one when the tool has no editor (the window is
    // gone then, with a beep unless the tool asked for none). owner may be
    // null. thread, when not null, gets the window's thread.
    static BMessenger Open(Transformer* tool, BWindow* owner, BPoint clickPoint,
                           thread_id* thread = nullptr);

    void MessageReceived(BMessage* message) override;

    QxAddOnEditorView* EditorView() const { return m_editor_view; }
    bool HasEditor() const { return m_editor_view != nullptr; }
    bool CloseAfterApply() const { return m_close_after_apply; }
    void SetCloseAfterApply(bool close) { m_close_after_apply = close; }

private:
    void refresh_title();
    // Shows the tool's values again in the window, if it is still there;
    // locks it (any thread).
    static void show_reverted(const BMessenger& window);
    void place(BRect ownerFrame, BPoint clickPoint);

    Transformer* m_tool;
    BMessage m_backup;
    QxAddOnEditorView* m_editor_view = nullptr;
    bool m_close_after_apply = true;
    // The tool gave no editor and no sign that it wants none.
    bool m_beep = false;
};
