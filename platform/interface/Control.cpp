/*
 * Keeps a control's label, value and enabled state, saves them to an archive and sends the
 * control's message when it is invoked. SetValue() and SetEnabled() return early when nothing
 * changes and otherwise ask for a redraw, in which a subclass paints the new state. KeyDown()
 * changes the value and then calls Invoke(), which sends a copy of the message with that value
 * added.
 */
#include "Control.h"

#include <cstdlib>
#include <cstring>

#include <Message.h>
#include <Window.h>

#include "private/InvokeMessages.h"

B_REGISTER_ARCHIVABLE(BControl);

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, nullptr, nullptr)
{
    m_label = label ? strdup(label) : nullptr;
}

BControl::BControl(BMessage* archive) : BView(archive)
{
    if (archive == nullptr)
        return;
    const char* label;
    if (archive->FindString("_label", &label) == B_OK)
        m_label = strdup(label);
    m_value = archive->GetInt32("_val", 0);
    m_enabled = !archive->GetBool("_disable", false);
    // Handed to the invoker if the archive has the field, otherwise deleted here, so Message()
    // stays null for a control archived without one.
    BMessage* message = new BMessage;
    if (archive->FindMessage("_msg", message) == B_OK)
        SetMessage(message);
    else
        delete message;
}

BControl::~BControl()
{
    free(m_label);
}

BArchivable* BControl::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BControl"))
        return nullptr;
    return new BControl(archive);
}

status_t BControl::Archive(BMessage* archive, bool deep) const
{
    status_t result = BView::Archive(archive, deep);
    if (result != B_OK)
        return result;
    archive->ReplaceString("class", "BControl");
    if (m_label)
        archive->AddString("_label", m_label);
    archive->AddInt32("_val", m_value);
    // Stored only for a disabled control; a missing "_disable" reads as enabled.
    if (!m_enabled)
        archive->AddBool("_disable", true);
    if (Message())
        archive->AddMessage("_msg", Message());
    return B_OK;
}

void BControl::AttachedToWindow()
{
    // A target set before attaching is kept; only a control without a valid one gets the window.
    if (!Messenger().IsValid())
        SetTarget(Window());
    if (Parent() != nullptr) {
        SetViewColor(Parent()->ViewColor());
        SetLowColor(Parent()->ViewColor());
    }
}

void BControl::WindowActivated(bool)
{
    // The focus mark can depend on whether the window is active, as it does in BButton::Draw().
    if (IsFocus())
        Invalidate();
}

void BControl::MakeFocus(bool focus)
{
    if (focus == IsFocus())
        return;
    BView::MakeFocus(focus);
    Invalidate();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
    // A disabled control passes these keys on to BView. The value changes before Invoke(), so the
    // message carries the new one.
    if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER) && IsEnabled()) {
        SetValue(Value() ? B_CONTROL_OFF : B_CONTROL_ON);
        Invoke();
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void BControl::MessageReceived(BMessage* message)
{
    BView::MessageReceived(message);
}

void BControl::SetLabel(const char* label)
{
    free(m_label);
    m_label = label ? strdup(label) : nullptr;
    Invalidate();
}

void BControl::SetValue(int32 value)
{
    if (value == m_value)
        return;
    m_value = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled && IsFocus())
        MakeFocus(false);
    Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
    std::optional<BMessage> copy = BPrivate::invoke_message(message, Message(), this);
    if (!copy)
        return B_BAD_VALUE;
    // Added to the copy, so the control's own message does not gather one more value at each
    // invocation.
    copy->AddInt32("be:value", m_value);
    return BInvoker::Invoke(&*copy);
}
