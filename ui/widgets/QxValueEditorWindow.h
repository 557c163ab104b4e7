#pragma once

// The small floating window in which a slider's or the colour control's value
// is typed: one label-less text field holding the caller's text. Tab, Return
// and Escape close it, and so does clicking elsewhere (losing activation);
// on closing, the text goes back into the caller's buffer, which the caller
// reads once the window's thread has ended.
//
// Threads: made and shown by any thread but the Qt thread; the caller must
// not touch the window after Show() (it deletes itself when it quits), only
// wait for its thread. EditValue does exactly that. Losing activation counts
// only once the editor has been active.

#include <OS.h>
#include <Window.h>

class BTextControl;

class QxValueEditorWindow : public BWindow
{
public:
    // A window at frame's left-top, frame's width wide and 25 pixels high,
    // titled "Value Editor", bordered (look 20), floating in its subset
    // (feel 4), neither movable, resizable, closable, zoomable nor
    // minimizable (flags 0x4063). buffer holds length bytes; its text is
    // shown, selected, and replaced by the edited text when the window
    // quits. The window keeps buffer until then.
    QxValueEditorWindow(BRect frame, char* buffer, int32 length);
    ~QxValueEditorWindow() override;

    // Copies the text back into the buffer (at most length - 1 bytes and
    // the terminating null), then closes the window.
    void Quit() override;
    void WindowActivated(bool active) override;

    BTextControl* TextControl() const { return m_control; }

    // Opens an editor on buffer at frame (screen coordinates) and waits until
    // it is closed. Called on a thread that may wait, such as a drawer's
    // mouse-down thread; never on the Qt thread or with a window locked
    // that the editor would need. B_OK, or the error that kept the window
    // from running (buffer unchanged).
    static status_t EditValue(BRect frame, char* buffer, int32 length);

private:
    char* m_buffer;
    int32 m_length;
    BTextControl* m_control = nullptr;
    bool m_was_active = false;
};
