#pragma once

// The text view of a text field (QxDDTextView), which takes the typing. In
// single-line mode Return selects the whole text and sends the view's
// message, and text inserted (typed or pasted) stops at its first carriage
// return or line feed. Every insertion and deletion sends the modification
// message when there is one. Messages go to the view's window unless a
// target is set.
//
// Threads: everything runs on the window's thread with the window locked.

#include <Invoker.h>
#include <TextView.h>

class QxDD_btextview : public BTextView, public BInvoker
{
public:
    // Both messages are owned (either may be null).
    QxDD_btextview(BRect frame, const char* name, bool singleLine, BMessage* message,
                   BMessage* modificationMessage);
    ~QxDD_btextview() override;

    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focus = true) override;

    bool IsSingleLine() const { return m_single_line; }
    void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return m_modification; }

protected:
    void InsertText(const char* text, int32 length, int32 offset,
                    const text_run_array* runs) override;
    void DeleteText(int32 fromOffset, int32 toOffset) override;

private:
    void modified();

    bool m_single_line;
    BMessage* m_modification;
    bool m_cutting = false;
};
