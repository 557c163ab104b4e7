/*
 * Builds a labelled pop-up field out of a label string and a private one-item menu bar. The
 * constructors go through init_field(), which wraps the menu in a holder item, puts that item in
 * the bar and adds the bar as a child view. m_divider is the shared x position: the label is drawn
 * to its left and place_bar() starts the bar there. Clicks and keys reaching the field are passed
 * to the bar's MouseDown(), which opens the holder's menu. The enabled state is kept both in the
 * field and in the bar, so it has to be changed through SetEnabled().
 */
#include "MenuField.h"

#include <cstdlib>
#include <cstring>

#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Window.h>

#include "ViewState.h"

B_REGISTER_ARCHIVABLE(BMenuField);

namespace {

// The field part: one item holding the menu, drawn as a pop-up button.
class FieldBar : public BMenuBar
{
public:
    FieldBar(BRect frame)
        : BMenuBar(frame, "_mc_mb_", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, false)
    {
        // The border value is only stored; the frame seen on screen is stroked in Draw() below.
        SetBorder(B_BORDER_CONTENTS);
    }

    void Draw(BRect) override
    {
        BRect bounds = Bounds();
        bool enabled = IsEnabled();
        SetHighColor(enabled ? make_color(255, 255, 255) : make_color(240, 240, 240));
        FillRect(bounds.InsetByCopy(1, 1));
        SetHighColor(enabled ? make_color(120, 120, 120) : make_color(180, 180, 180));
        StrokeRect(bounds);
        BMenuItem* item = ItemAt(0);
        if (item == nullptr)
            return;
        float ascent, descent;
        BPrivate::view_font_metrics(this, &ascent, &descent, nullptr);
        // Centres the text by its ascent and descent. With height 20, ascent 10 and descent 3 the
        // baseline lies 13.5 below the top, leaving 3.5 above and below the text.
        float baseline = bounds.top + (bounds.Height() + ascent - descent) / 2;
        SetHighColor(enabled ? make_color(0, 0, 0) : make_color(150, 150, 150));
        const char* label = item->Label() ? item->Label() : "";
        DrawString(label, BPoint(bounds.left + 5, baseline));
        // The pop-up mark.
        float x = bounds.right - 12, y = bounds.top + bounds.Height() / 2 - 2;
        FillTriangle(BPoint(x, y), BPoint(x + 7, y), BPoint(x + 3.5f, y + 4));
    }

    // A field's bar never becomes the window's key menu bar.
    void AttachedToWindow() override { BMenu::AttachedToWindow(); }
    // Bypasses BMenuBar here too, so that detaching mirrors attaching.
    void DetachedFromWindow() override { BMenu::DetachedFromWindow(); }

    // The point is ignored, which lets the field's KeyDown() open the menu with a made-up
    // position.
    void MouseDown(BPoint) override
    {
        if (IsEnabled() && ItemAt(0) != nullptr)
            OpenItem(ItemAt(0));
    }
};

} // namespace

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
    init_field(label, menu, false);
}

BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       bool fixedSize, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
    init_field(label, menu, fixedSize);
}

BMenuField::BMenuField(BMessage* archive) : BView(archive)
{
    const char* label = nullptr;
    BMenu* menu = nullptr;
    if (archive != nullptr) {
        archive->FindString("_label", &label);
        // Kept in m_divider only until it is copied below.
        m_divider = archive->GetFloat("_divide", 0);
        BMessage menuArchive;
        if (archive->FindMessage("_menu", &menuArchive) == B_OK) {
            BArchivable* object = instantiate_object(&menuArchive);
            // An archived object of another class is deleted, and an empty menu takes its place.
            menu = dynamic_cast<BMenu*>(object);
            if (menu == nullptr)
                delete object;
        }
    }
    // init_field() overwrites m_divider with a value measured from the label, so the archived one
    // is saved first and put back afterwards. A missing or zero value leaves the measured divider
    // in force.
    float divider = m_divider;
    init_field(label, menu ? menu : new BMenu("menu"), false);
    if (divider > 0)
        SetDivider(divider);
}

void BMenuField::init_field(const char* label, BMenu* menu, bool fixedSize)
{
    m_label = label ? strdup(label) : nullptr;
    m_fixed = fixedSize;
    m_menu = menu ? menu : new BMenu("menu");
    // A label 40 wide puts the divider at 45; without a label, or with an empty one, the bar
    // starts at the left edge.
    m_divider = m_label && m_label[0] ? StringWidth(m_label) + 5 : 0;
    m_bar = new FieldBar(BRect(m_divider, 0, Bounds().right, Bounds().bottom));
    // The holder item owns the menu from here on, since a BMenuItem deletes its submenu. Its label
    // starts as the menu's name and is replaced below if a marked item should supply it.
    BMenuItem* holder = new BMenuItem(m_menu);
    BMenuItem* marked = m_menu->FindMarked();
    if (m_menu->IsLabelFromMarked() && marked != nullptr)
        holder->SetLabel(marked->Label());
    m_bar->AddItem(holder);
    AddChild(m_bar);
    // The bar was made with the field's full height; this trims it to the font.
    place_bar();
}

BMenuField::~BMenuField()
{
    // Only the label is freed here; the menu is deleted by its holder item.
    free(m_label);
}

BArchivable* BMenuField::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BMenuField"))
        return nullptr;
    return new BMenuField(archive);
}

status_t BMenuField::Archive(BMessage* archive, bool) const
{
    // The bar is made again from the menu; children are not archived.
    status_t result = BView::Archive(archive, false);
    if (result != B_OK)
        return result;
    // The class name must be this one for instantiation to arrive at Instantiate() above.
    archive->ReplaceString("class", "BMenuField");
    if (m_label != nullptr)
        archive->AddString("_label", m_label);
    archive->AddFloat("_divide", m_divider);
    BMessage menuArchive;
    // A menu that fails to archive is left out without failing the call; reading such an archive
    // gives an empty menu.
    if (m_menu->Archive(&menuArchive, true) == B_OK)
        archive->AddMessage("_menu", &menuArchive);
    return B_OK;
}

void BMenuField::place_bar()
{
    BRect bounds = Bounds();
    float ascent, descent;
    BPrivate::view_font_metrics(this, &ascent, &descent, nullptr);
    // Never taller than the field: ascent 10 and descent 3 give 20, but a field 16 high gets a bar
    // of 16.
    float height = std::min(bounds.Height(), ascent + descent + 7);
    m_bar->MoveTo(m_divider, bounds.top);
    // A divider near or past the right edge still leaves a bar 10 wide.
    m_bar->ResizeTo(std::max(bounds.right - m_divider, 10.0f), height);
}

void BMenuField::AttachedToWindow()
{
    if (Parent() != nullptr) {
        SetViewColor(Parent()->ViewColor());
        SetLowColor(Parent()->ViewColor());
    }
    // Runs after the field has taken its parent's colour, so the bar gets the same one.
    m_bar->SetViewColor(ViewColor());
}

void BMenuField::Draw(BRect)
{
    if (m_label == nullptr || m_label[0] == '\0')
        return;
    BRect bar = m_bar->Frame();
    float ascent, descent;
    BPrivate::view_font_metrics(this, &ascent, &descent, nullptr);
    // Same formula as in the bar's Draw(), offset by the bar's top, so label and item text line up
    // when their fonts match.
    float baseline = bar.top + (bar.Height() + ascent - descent) / 2;
    float width = StringWidth(m_label);
    float x = 0;
    if (m_alignment == B_ALIGN_RIGHT)
        x = m_divider - width - 4;
    else if (m_alignment == B_ALIGN_CENTER)
        x = (m_divider - width) / 2;
    SetHighColor(m_enabled ? make_color(0, 0, 0) : make_color(150, 150, 150));
    DrawString(m_label, BPoint(x, baseline));
}

void BMenuField::MouseDown(BPoint where)
{
    // Clicks on the label part do nothing.
    if (m_enabled && m_bar->Frame().Contains(where))
        m_bar->MouseDown(m_bar->ConvertFromParent(where));
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_DOWN_ARROW) && m_enabled) {
        // Any point will do, because the bar's MouseDown() doesn't look at it.
        m_bar->MouseDown(BPoint(0, 0));
        return;
    }
    BView::KeyDown(bytes, numBytes);
}

void BMenuField::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    Invalidate();
}

void BMenuField::FrameResized(float, float)
{
    place_bar();
}

void BMenuField::MessageReceived(BMessage* message)
{
    BView::MessageReceived(message);
}

// The height matches the limit in place_bar(), so a field of this size shows its bar in full.
// Either pointer may be null.
void BMenuField::GetPreferredSize(float* width, float* height)
{
    float menuWidth = 0, menuHeight = 0;
    m_menu->GetPreferredSize(&menuWidth, &menuHeight);
    float ascent, descent;
    BPrivate::view_font_metrics(this, &ascent, &descent, nullptr);
    if (width)
        *width = m_divider + menuWidth + 20;
    if (height)
        *height = ascent + descent + 7;
}

BMenuItem* BMenuField::MenuItem() const
{
    return m_bar->ItemAt(0);
}

// The divider is not measured again; a label of another width keeps the old space until
// SetDivider() is called.
void BMenuField::SetLabel(const char* label)
{
    free(m_label);
    m_label = label ? strdup(label) : nullptr;
    Invalidate();
}

void BMenuField::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // The bar tests its own flag when drawing and opening, so the field's flag alone would not be
    // enough.
    m_bar->SetEnabled(enabled);
    m_bar->Invalidate();
    Invalidate();
}

void BMenuField::SetAlignment(alignment label)
{
    m_alignment = label;
    Invalidate();
}

void BMenuField::SetDivider(float divider)
{
    m_divider = divider;
    place_bar();
    Invalidate();
}
