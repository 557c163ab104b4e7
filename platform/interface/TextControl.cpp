/*
 * The control draws a label and a border, while a child text view holds the text, the selection
 * and the keyboard focus. Edits and Enter in the child come back through TextChanged and
 * EnterPressed, which send the modification message and the control's own message. The divider
 * splits the width between label and field, so place_text_view has to run after the divider or the
 * bounds change. Both constructors pass through init_control, because methods such as SetText and
 * Draw use the field it creates.
 */
#include "TextControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Message.h>
#include <TextView.h>
#include <Window.h>

B_REGISTER_ARCHIVABLE(BTextControl);

namespace {

// The field of a text control: one line, Enter invokes, Tab moves on.
class TextControlField : public BTextView
{
public:
    TextControlField(BRect frame, BTextControl* owner)
        : BTextView(frame, "_input_", BRect(2, 2, 4000, frame.Height() - 2),
                    B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
          m_owner(owner)
    {
        // Without wrapping, and with a text rectangle 4000 wide, long text stays on one line.
        SetWordWrap(false);
        SetViewColor(255, 255, 255);
        SetLowColor(255, 255, 255);
        DisallowChar(B_ENTER);
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        // Enter must not reach BTextView::KeyDown, which handles keys as editing.
        if (numBytes == 1 && bytes[0] == B_ENTER) {
            SelectAll();
            m_owner->EnterPressed();
            return;
        }
        // Calling BView directly skips the editing code, so Tab and Escape act as plain view keys
        // and leave the text alone.
        if (numBytes == 1 && (bytes[0] == B_TAB || bytes[0] == B_ESCAPE)) {
            BView::KeyDown(bytes, numBytes);
            return;
        }
        BTextView::KeyDown(bytes, numBytes);
    }

    void MakeFocus(bool focus) override
    {
        BTextView::MakeFocus(focus);
        if (focus)
            SelectAll();
        // The owner draws the border, whose colour depends on this view's focus, so the owner has
        // to redraw too.
        if (m_owner->Window() != nullptr)
            m_owner->Invalidate();
    }

protected:
    void InsertText(const char*, int32, int32, const text_run_array*) override
    {
        // BTextView calls this for text set by code as well as for typed text. During init_control
        // the owner has no modification message yet, so the initial text sends nothing.
        m_owner->TextChanged();
    }
    void DeleteText(int32, int32) override { m_owner->TextChanged(); }

private:
    BTextControl* m_owner;
};

} // namespace

// B_NAVIGABLE is removed from the control so that keyboard navigation stops at the field alone,
// not twice.
BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
                           BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, (flags | B_WILL_DRAW) & ~B_NAVIGABLE)
{
    init_control(text);
}

BTextControl::BTextControl(BMessage* archive) : BControl(archive)
{
    const char* text = archive ? archive->GetString("_text", "") : "";
    float divider = archive ? archive->GetFloat("_divide", -1) : -1;
    init_control(text);
    // Applied last, because init_control derives a divider from the label and creates the field
    // that SetDivider moves. The default of -1 means none was archived.
    if (divider >= 0)
        SetDivider(divider);
}

void BTextControl::init_control(const char* text)
{
    SetFlags(Flags() & ~B_NAVIGABLE);
    // A label 50 wide gives a divider of 56 and a field starting at x = 58; without a label the
    // field starts at x = 2.
    m_divider = Label() && Label()[0] ? StringWidth(Label()) + 6 : 0;
    BRect bounds = Bounds();
    m_text_view =
        new TextControlField(BRect(m_divider + 2, 2, bounds.right - 2, bounds.bottom - 2), this);
    m_text_view->SetText(text ? text : "");
    AddChild(m_text_view);
    place_text_view();
}

BTextControl::~BTextControl()
{
    delete m_modification;
}

BArchivable* BTextControl::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BTextControl"))
        return nullptr;
    return new BTextControl(archive);
}

status_t BTextControl::Archive(BMessage* archive, bool) const
{
    // The field is made again; children are not archived.
    status_t result = BControl::Archive(archive, false);
    if (result != B_OK)
        return result;
    // Instantiate checks for this class name, so it replaces the one the base class stored.
    archive->ReplaceString("class", "BTextControl");
    archive->AddString("_text", Text());
    archive->AddFloat("_divide", m_divider);
    return B_OK;
}

void BTextControl::place_text_view()
{
    BRect bounds = Bounds();
    font_height height;
    GetFontHeight(&height);
    // Ascent 11.2 and descent 3 give 15 + 6 = 21, unless the control is lower. The child gets 4
    // less, 17, leaving 2 above and below for the border.
    float fieldHeight = std::min(bounds.Height(), std::ceil(height.ascent + height.descent) + 6);
    m_text_view->MoveTo(m_divider + 2, 2);
    m_text_view->ResizeTo(std::max(bounds.right - m_divider - 4, 4.0f),
                          std::max(fieldHeight - 4, 4.0f));
    m_text_view->SetTextRect(BRect(1, 0, 4000, m_text_view->Bounds().bottom));
}

void BTextControl::AttachedToWindow()
{
    BControl::AttachedToWindow();
    place_text_view();
}

void BTextControl::Draw(BRect)
{
    // The child's frame grown by 2 is the border; the ring between the two is painted white to
    // match the field.
    BRect field = m_text_view->Frame().InsetByCopy(-2, -2);
    rgb_color frame = IsEnabled() ? make_color(120, 120, 120) : make_color(180, 180, 180);
    if (m_text_view->IsFocus() && Window() && Window()->IsActive())
        frame = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
    SetHighColor(255, 255, 255);
    StrokeRect(field.InsetByCopy(1, 1));
    SetHighColor(frame);
    StrokeRect(field);
    if (Label() == nullptr || Label()[0] == '\0')
        return;
    font_height height;
    GetFontHeight(&height);
    float width = StringWidth(Label());
    float x = 0;
    if (m_label_alignment == B_ALIGN_RIGHT)
        x = m_divider - width - 4;
    else if (m_label_alignment == B_ALIGN_CENTER)
        x = (m_divider - width) / 2;
    // Centres the label on the field: with top 0, height 21, ascent 11 and descent 3 the baseline
    // is 14.5, leaving 3.5 above and below.
    float y = field.top + (field.Height() + height.ascent - height.descent) / 2;
    SetHighColor(IsEnabled() ? make_color(0, 0, 0) : make_color(150, 150, 150));
    DrawString(Label(), BPoint(x, y));
}

void BTextControl::MouseDown(BPoint)
{
    if (IsEnabled())
        m_text_view->MakeFocus(true);
}

void BTextControl::MakeFocus(bool focus)
{
    // The control passes focus on and does not take it itself.
    m_text_view->MakeFocus(focus);
}

void BTextControl::FrameResized(float, float)
{
    place_text_view();
    Invalidate();
}

void BTextControl::SetEnabled(bool enabled)
{
    BControl::SetEnabled(enabled);
    m_text_view->MakeEditable(enabled);
    m_text_view->MakeSelectable(enabled);
}

void BTextControl::SetLabel(const char* label)
{
    // The divider stays as it is; a longer label needs a SetDivider call to get more room.
    BControl::SetLabel(label);
    Invalidate();
}

void BTextControl::GetPreferredSize(float* width, float* height)
{
    font_height metrics;
    GetFontHeight(&metrics);
    if (width)
        *width = m_divider + std::max(StringWidth(Text()), 60.0f) + 10;
    if (height)
        *height = std::ceil(metrics.ascent + metrics.descent) + 6;
}

void BTextControl::SetText(const char* text)
{
    // Replacing one non-empty text with another reaches TextChanged twice, once for the removal
    // and once for the insertion.
    m_text_view->SetText(text ? text : "");
}

const char* BTextControl::Text() const
{
    return m_text_view->Text();
}

void BTextControl::SetModificationMessage(BMessage* message)
{
    // The control owns the message: it is deleted here when replaced and in the destructor. Null
    // turns the notifications off.
    delete m_modification;
    m_modification = message;
}

void BTextControl::SetAlignment(alignment label, alignment text)
{
    m_label_alignment = label;
    m_text_view->SetAlignment(text);
    Invalidate();
}

void BTextControl::GetAlignment(alignment* label, alignment* text) const
{
    if (label)
        *label = m_label_alignment;
    if (text)
        *text = m_text_view->Alignment();
}

void BTextControl::SetDivider(float position)
{
    m_divider = position;
    place_text_view();
    Invalidate();
}

void BTextControl::TextChanged()
{
    if (m_modification != nullptr && Window() != nullptr)
        Invoke(m_modification);
}

void BTextControl::EnterPressed()
{
    Invoke();
}
