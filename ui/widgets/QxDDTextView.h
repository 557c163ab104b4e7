#pragma once

// A labelled text field: the drawer paints the label left of the divider and
// a sunken frame right of it, in which a real text view (QxDD_btextview)
// takes the typing. In single-line mode (the default) Return selects the
// whole text and sends the field's message, and text inserted (typed or
// pasted) stops at its first carriage return or line feed. Every insertion
// and deletion sends the modification message when there is one. With
// QX_TEXTVIEW_FOCUS_ON_ENTER the field takes the focus when the pointer
// enters it. Messages go to the host view's window unless a target is set.
//
// Threads: everything runs on the host window's thread with the window
// locked (the text view is a child view of the host).

#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"
#include "widgets/QxDD_btextview.h"

class BBitmap;

// Flags of QxDDTextView.
enum : uint32
{
    QX_TEXTVIEW_MULTI_LINE = 0x01,
    QX_TEXTVIEW_FOCUS_ON_ENTER = 0x08,
};

class QxDDTextView : public QxDirectDrawer
{
public:
    // message and modificationMessage are owned by the text view.
    QxDDTextView(BRect frame, const char* name, const char* label, float divider, uint32 flags,
                 BMessage* message, const char* text = "", BMessage* modificationMessage = nullptr);
    ~QxDDTextView() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void AttachedToParent() override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* message) override;
    void Hide() override;
    void Show() override;

    void SetLabel(const char* label);
    const char* Label() const { return m_label; }
    void SetDivider(float divider);
    float Divider() const { return m_divider; }
    QxDD_btextview* TextView() const { return m_text_view; }
    // The text view's place: right of the divider, inside the sunken frame.
    BRect TextFrame() const;

private:
    void place_text_view();

    char* m_label = nullptr;
    float m_divider;
    uint32 m_text_flags;
    QxDD_btextview* m_text_view;
    BBitmap* m_label_bitmap = nullptr;
    BRect m_placed;
};
