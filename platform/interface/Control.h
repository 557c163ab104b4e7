#pragma once

#include <Invoker.h>
#include <View.h>

enum
{
    B_CONTROL_OFF = 0,
    B_CONTROL_ON = 1,
};

// A view with a label, a value and a message it sends when invoked. With no
// target set, the window it is attached to is the target. Invoke() adds
// "when" (int64), "source" (pointer to the control) and "be:value" (int32).
class BControl : public BView, public BInvoker
{
public:
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    explicit BControl(BMessage* archive);
    virtual ~BControl();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void AttachedToWindow();
    virtual void WindowActivated(bool active);
    virtual void MakeFocus(bool focus = true);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MessageReceived(BMessage* message);

    virtual void SetLabel(const char* label);
    const char* Label() const { return m_label; }
    virtual void SetValue(int32 value);
    int32 Value() const { return m_value; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }

    virtual status_t Invoke(BMessage* message = nullptr);

protected:
    bool IsFocusChanging() const { return false; }
    bool IsTracking() const { return m_tracking; }
    void SetTracking(bool tracking) { m_tracking = tracking; }
    void SetValueNoUpdate(int32 value) { m_value = value; }

private:
    char* m_label = nullptr;
    int32 m_value = 0;
    bool m_enabled = true;
    bool m_tracking = false;
};
