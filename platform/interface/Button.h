#pragma once

#include <Control.h>

// A push button: a press shows it down, a release over it invokes it. The
// window's default button is drawn with a heavier frame and is invoked by
// Enter.
class BButton : public BControl
{
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BButton(BMessage* archive);
    virtual ~BButton();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MakeDefault(bool isDefault);
    bool IsDefault() const { return m_default; }
    virtual void GetPreferredSize(float* width, float* height);
    virtual status_t Invoke(BMessage* message = nullptr);

private:
    bool m_default = false;
};
