/*
 * Turns Return and edits in a text view into messages. KeyDown sends the invoker's own message,
 * while InsertText and DeleteText report through modified(), which sends m_modification. Both
 * messages share one target, and whichever is sent first sets it to the window if it is still
 * unset.
 */
#include "widgets/QxDD_btextview.h"

#include <Message.h>
#include <Window.h>

QxDD_btextview::QxDD_btextview(BRect frame, const char* name, bool singleLine, BMessage* message,
                               BMessage* modificationMessage)
    : BTextView(frame, name, BRect(1, 1, frame.Width() - 1, frame.Height() - 1), B_FOLLOW_NONE,
                B_WILL_DRAW | B_NAVIGABLE),
      BInvoker(message, nullptr, nullptr), m_single_line(singleLine),
      m_modification(modificationMessage)
{
    if (singleLine) {
        SetWordWrap(false);
        DisallowChar(B_ENTER);
    }
}

QxDD_btextview::~QxDD_btextview()
{
    delete m_modification;
}

void QxDD_btextview::SetModificationMessage(BMessage* message)
{
    delete m_modification;
    m_modification = message;
}

void QxDD_btextview::KeyDown(const char* bytes, int32 numBytes)
{
    if (m_single_line && numBytes == 1 && bytes[0] == B_ENTER) {
        SelectAll();
        if (!Messenger().IsValid() && Window() != nullptr)
            SetTarget(Window());
        if (Message() != nullptr)
            Invoke();
        // Return is not passed on to BTextView, so it can't add a line break; other keys, and
        // Return in multi-line mode, go on below.
        return;
    }
    BTextView::KeyDown(bytes, numBytes);
}

void QxDD_btextview::MakeFocus(bool focus)
{
    BTextView::MakeFocus(focus);
    if (focus && m_single_line)
        SelectAll();
}

void QxDD_btextview::InsertText(const char* text, int32 length, int32 offset, const text_run_array*)
{
    if (m_single_line && !m_cutting) {
        for (int32 i = 0; i < length; i++) {
            if (text[i] == '\r' || text[i] == '\n') {
                // The rest of the inserted text goes; its deletion is part of
                // this one change.
                m_cutting = true;
                Delete(offset + i, offset + length);
                m_cutting = false;
                break;
            }
        }
    }
    modified();
}

void QxDD_btextview::DeleteText(int32, int32)
{
    if (!m_cutting)
        modified();
}

void QxDD_btextview::modified()
{
    if (m_modification == nullptr)
        return;
    if (!Messenger().IsValid() && Window() != nullptr)
        SetTarget(Window());
    // Sends this message in place of the invoker's own; Invoke works on a copy, so m_modification
    // can be sent again.
    Invoke(m_modification);
}
