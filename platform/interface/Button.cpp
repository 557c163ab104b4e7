/*
 * Draws a push button and turns mouse and key input into Invoke() calls. The control's value
 * serves as the pressed look: MouseDown() starts tracking, MouseMoved() switches the value as the
 * pointer leaves and returns, and MouseUp() ends tracking and invokes if the release is inside.
 * The default button is recorded twice, as a flag in the button and as a pointer in the window;
 * MakeDefault() and BWindow::SetDefaultButton() call each other to keep the two in step.
 */
#include "Button.h"

#include <Message.h>
#include <Window.h>

#include "ViewState.h"
#include "WindowState.h"

B_REGISTER_ARCHIVABLE(BButton);

namespace {
// Enter in a window presses its default button.
struct DefaultButtonHook
{
    DefaultButtonHook()
    {
        BPrivate::g_default_button_hook = [](BView* view) {
            BButton* button = dynamic_cast<BButton*>(view);
            if (button != nullptr && button->IsEnabled())
                button->Invoke();
        };
    }
};
// Its constructor installs the hook during static initialisation, so the window code can press a
// button without naming the class.
const DefaultButtonHook s_hook;
} // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW)
{
}

BButton::BButton(BMessage* archive) : BControl(archive)
{
    if (archive != nullptr)
        m_default = archive->GetBool("_default", false);
}

BButton::~BButton() = default;

BArchivable* BButton::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BButton"))
        return nullptr;
    return new BButton(archive);
}

status_t BButton::Archive(BMessage* archive, bool deep) const
{
    status_t result = BControl::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // The base class has just written its own name here, while Instantiate() checks for BButton.
    archive->ReplaceString("class", "BButton");
    // Only true is stored, since the archive constructor reads a missing field as false.
    if (m_default)
        archive->AddBool("_default", true);
    return B_OK;
}

void BButton::Draw(BRect)
{
    BRect bounds = Bounds();
    rgb_color face = Value() ? make_color(176, 176, 176) : make_color(236, 236, 236);
    rgb_color frame = IsEnabled() ? make_color(96, 96, 96) : make_color(168, 168, 168);
    BRect inner = bounds;
    if (m_default) {
        SetHighColor(frame);
        StrokeRect(inner);
        // The default button's extra outline takes one pixel on each side, so the normal frame
        // moves inwards.
        inner.InsetBy(1, 1);
    }
    SetHighColor(face);
    FillRect(inner.InsetByCopy(1, 1));
    SetHighColor(frame);
    StrokeRect(inner);
    if (!Value()) {
        SetHighColor(255, 255, 255);
        StrokeLine(BPoint(inner.left + 1, inner.bottom - 1), BPoint(inner.left + 1, inner.top + 1));
        StrokeLine(BPoint(inner.right - 1, inner.top + 1));
    }
    if (IsFocus() && Window() && Window()->IsActive()) {
        SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
        StrokeRect(inner.InsetByCopy(2, 2));
    }
    const char* label = Label();
    if (label == nullptr)
        return;
    float ascent, descent;
    BPrivate::view_font_metrics(this, &ascent, &descent, nullptr);
    float width = StringWidth(label);
    // Centres the span from ascent to descent: with a height of 23, ascent 10 and descent 2 the
    // baseline lies 15.5 below the top, which leaves 5.5 above and below the text.
    BPoint where(bounds.left + (bounds.Width() - width) / 2,
                 bounds.top + (bounds.Height() + ascent - descent) / 2);
    SetHighColor(IsEnabled() ? make_color(0, 0, 0) : make_color(140, 140, 140));
    SetLowColor(face);
    DrawString(label, where);
}

void BButton::MouseDown(BPoint)
{
    if (!IsEnabled())
        return;
    SetValue(B_CONTROL_ON);
    SetTracking(true);
    // Asks for pointer events outside the view too, so that a release elsewhere still reaches
    // MouseUp() and ends the tracking.
    SetMouseEventMask(B_POINTER_EVENTS);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (IsTracking())
        SetValue(Bounds().Contains(where) ? B_CONTROL_ON : B_CONTROL_OFF);
}

void BButton::MouseUp(BPoint where)
{
    if (!IsTracking())
        return;
    SetTracking(false);
    bool inside = Bounds().Contains(where);
    // Reset before Invoke(), so the message of a mouse press carries "be:value" B_CONTROL_OFF.
    SetValue(B_CONTROL_OFF);
    if (inside)
        Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
        // A disabled button swallows the key. Unlike BControl::KeyDown(), this leaves the value
        // alone.
        if (IsEnabled())
            Invoke();
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void BButton::MakeDefault(bool isDefault)
{
    if (m_default == isDefault)
        return;
    m_default = isDefault;
    // The flag is already set here, so when SetDefaultButton() calls back with the same state the
    // early return above ends the recursion.
    if (Window() != nullptr && isDefault && Window()->DefaultButton() != this)
        Window()->SetDefaultButton(this);
    else if (Window() != nullptr && !isDefault && Window()->DefaultButton() == this)
        Window()->SetDefaultButton(nullptr);
    Invalidate();
}

void BButton::GetPreferredSize(float* width, float* height)
{
    float ascent, descent;
    BPrivate::view_font_metrics(this, &ascent, &descent, nullptr);
    // The label's width plus 20, but at least 75: text 40 wide gives 75, text 100 wide gives 120.
    if (width)
        *width = std::max(StringWidth(Label()) + 20, 75.0f);
    if (height)
        *height = ascent + descent + 12;
}

status_t BButton::Invoke(BMessage* message)
{
    return BControl::Invoke(message);
}

// The window's default button lives here, with the class it names, so that
// the window does not need to know buttons.
void BWindow::SetDefaultButton(BButton* button)
{
    bool locked = Lock();
    BButton* old = DefaultButton();
    // Stored before the old button is told; otherwise its MakeDefault(false) would still find
    // itself as the window's default and call back to clear it.
    m_window->default_button = button;
    if (old != nullptr)
        old->MakeDefault(false);
    if (button != nullptr)
        button->MakeDefault(true);
    if (locked)
        Unlock();
}

BButton* BWindow::DefaultButton() const
{
    return dynamic_cast<BButton*>(m_window->default_button);
}
