#pragma once

#include <Control.h>

class BTextView;

// A label and a one-line text field (a BTextView child). Enter invokes the
// control's message; every change of the text sends the modification
// message when one is set. Tab moves the focus on.
class BTextControl : public BControl
{
public:
    BTextControl(BRect frame, const char* name, const char* label, const char* text,
                 BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BTextControl(BMessage* archive);
    virtual ~BTextControl();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MakeFocus(bool focus = true);
    virtual void FrameResized(float width, float height);
    virtual void SetEnabled(bool enabled);
    virtual void SetLabel(const char* label);
    virtual void GetPreferredSize(float* width, float* height);

    virtual void SetText(const char* text);
    const char* Text() const;
    BTextView* TextView() const { return m_text_view; }
    virtual void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return m_modification; }
    virtual void SetAlignment(alignment label, alignment text);
    void GetAlignment(alignment* label, alignment* text) const;
    virtual void SetDivider(float position);
    float Divider() const { return m_divider; }

    // Private to the layer: the text field's hooks.
    void TextChanged();
    void EnterPressed();

private:
    void init_control(const char* text);
    void place_text_view();

    BTextView* m_text_view = nullptr;
    BMessage* m_modification = nullptr;
    float m_divider = 0;
    alignment m_label_alignment = B_ALIGN_LEFT;
};
