/*
 * Holds one menu entry and turns choosing it into a sent message. Items and menus form a chain:
 * m_menu is the menu an item sits in, m_submenu the one it opens, and that submenu's m_superitem
 * points back to the item. Invoke() climbs this chain to find a target, and SetMarked() follows it
 * to hand a label to the holder. Drawing goes through the holding menu's view, so an item outside
 * a menu draws nothing. A separator is the same kind of entry, kept disabled and drawn as a line.
 */
#include "MenuItem.h"

#include <cstdlib>
#include <cstring>

#include <Menu.h>
#include <Message.h>
#include <Window.h>

#include "ViewState.h"
#include "private/InvokeMessages.h"

B_REGISTER_ARCHIVABLE(BMenuItem);
B_REGISTER_ARCHIVABLE(BSeparatorItem);

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BInvoker(message, nullptr, nullptr), m_label(label ? strdup(label) : nullptr),
      m_shortcut(shortcut), m_modifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : BInvoker(message, nullptr, nullptr), m_submenu(submenu)
{
    if (submenu != nullptr) {
        submenu->m_superitem = this;
        // The name is copied once, so renaming the submenu later leaves this label alone. A
        // missing name gives an empty label, not a null one.
        m_label = strdup(submenu->Name() ? submenu->Name() : "");
    }
}

BMenuItem::BMenuItem(BMessage* archive) : BArchivable(archive)
{
    if (archive == nullptr)
        return;
    const char* label;
    if (archive->FindString("_label", &label) == B_OK)
        m_label = strdup(label);
    BMessage* message = new BMessage;
    // SetMessage() takes over the heap object; if nothing was found, it has to be freed here.
    if (archive->FindMessage("_msg", message) == B_OK)
        SetMessage(message);
    else
        delete message;
    m_shortcut = char(archive->GetInt32("_shortcut", 0));
    m_modifiers = uint32(archive->GetInt32("_mods", 0));
    m_marked = archive->GetBool("_marked", false);
    // Stored inverted: Archive() writes "_disable" only for a disabled item, so an archive without
    // it gives an enabled one.
    m_enabled = !archive->GetBool("_disable", false);
    BMessage submenu;
    if (archive->FindMessage("_submenu", &submenu) == B_OK) {
        BArchivable* object = instantiate_object(&submenu);
        // The archive may name a class that is not a menu. The cast then gives null and the object
        // is deleted, as nothing else would own it.
        m_submenu = dynamic_cast<BMenu*>(object);
        if (m_submenu != nullptr)
            m_submenu->m_superitem = this;
        else
            delete object;
    }
}

BMenuItem::~BMenuItem()
{
    // Must come first, or the menu would keep a pointer to a deleted item.
    if (m_menu != nullptr)
        m_menu->RemoveItem(this);
    delete m_submenu;
    free(m_label);
}

BArchivable* BMenuItem::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BMenuItem"))
        return nullptr;
    return new BMenuItem(archive);
}

status_t BMenuItem::Archive(BMessage* archive, bool deep) const
{
    status_t result = BArchivable::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // The base call may have written a class name already; removing it leaves a single entry for
    // instantiation to find.
    archive->RemoveName("class");
    archive->AddString("class", "BMenuItem");
    if (m_label != nullptr)
        archive->AddString("_label", m_label);
    if (Message() != nullptr)
        archive->AddMessage("_msg", Message());
    // Modifiers are stored only along with a shortcut; without one they are not archived.
    if (m_shortcut != 0) {
        archive->AddInt32("_shortcut", m_shortcut);
        archive->AddInt32("_mods", int32(m_modifiers));
    }
    if (m_marked)
        archive->AddBool("_marked", true);
    if (!m_enabled)
        archive->AddBool("_disable", true);
    if (deep && m_submenu != nullptr) {
        BMessage submenu;
        if (m_submenu->Archive(&submenu, true) == B_OK)
            archive->AddMessage("_submenu", &submenu);
    }
    return B_OK;
}

void BMenuItem::SetLabel(const char* label)
{
    free(m_label);
    m_label = label ? strdup(label) : nullptr;
    if (m_menu != nullptr)
        m_menu->Invalidate();
}

void BMenuItem::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // The submenu follows this item's state both ways, so enabling the item also enables a submenu
    // that was disabled on its own.
    if (m_submenu != nullptr)
        m_submenu->SetEnabled(enabled);
    if (m_menu != nullptr)
        m_menu->Invalidate();
}

bool BMenuItem::IsEnabled() const
{
    if (!m_enabled)
        return false;
    // The menu's state is combined here and not copied into m_enabled, so an item disabled by
    // itself stays so when its menu is enabled again.
    return m_menu == nullptr || m_menu->IsEnabled();
}

void BMenuItem::SetMarked(bool marked)
{
    m_marked = marked;
    // Only marking affects the others; unmarking the marked item leaves a radio menu with no mark.
    if (marked && m_menu != nullptr && m_menu->IsRadioMode()) {
        for (int32 i = 0; BMenuItem* other = m_menu->ItemAt(i); i++) {
            // Sets the field directly, so an overridden SetMarked() of the other items is not
            // called.
            if (other != this)
                other->m_marked = false;
        }
        // Marking "Large" in such a menu, held by an item labelled "Size", changes the holder's
        // label to "Large".
        if (m_menu->IsLabelFromMarked() && m_menu->Superitem() != nullptr)
            m_menu->Superitem()->SetLabel(Label());
    }
    if (m_menu != nullptr)
        m_menu->Invalidate();
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
    m_shortcut = shortcut;
    m_modifiers = modifiers;
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
    if (modifiers != nullptr)
        *modifiers = m_modifiers;
    return m_shortcut;
}

status_t BMenuItem::Invoke(BMessage* message)
{
    if (!IsEnabled())
        return B_ERROR;
    // The fields added for this call go into a copy, so the item's own message does not collect
    // them over repeated calls.
    std::optional<BMessage> copy = BPrivate::invoke_message(message, Message(), this);
    if (!copy)
        return B_BAD_VALUE;
    // An item outside a menu reports index -1.
    copy->AddInt32("index", m_menu ? m_menu->IndexOf(this) : -1);
    BMessenger target = Messenger();
    // Without a target of its own the item sends where its menu's holder
    // sends, or to the window showing its menu bar.
    for (BMenu* menu = m_menu; !target.IsValid() && menu != nullptr; menu = menu->Supermenu()) {
        // At each level the holder's target comes before the window. If the holder has none and
        // the submenu has no window, the next round looks at the menu above, up to a bar, which
        // has no holder and supplies its window.
        BMenuItem* holder = menu->Superitem();
        if (holder != nullptr && holder->Messenger().IsValid())
            target = holder->Messenger();
        else if (menu->Window() != nullptr)
            target = BMessenger(menu->Window());
    }
    if (!target.IsValid())
        return B_BAD_PORT_ID;
    return target.SendMessage(&*copy, HandlerForReply(), Timeout());
}

void BMenuItem::GetContentSize(float* width, float* height)
{
    // Without a menu there is no font to measure, so these values give a width of 0 and a height
    // of 10 + 3 + 0 = 13.
    float ascent = 10, descent = 3, leading = 0;
    float labelWidth = 0;
    if (m_menu != nullptr) {
        BPrivate::view_font_metrics(m_menu, &ascent, &descent, &leading);
        labelWidth = m_menu->StringWidth(m_label ? m_label : "");
    }
    if (width)
        *width = labelWidth;
    if (height)
        *height = ascent + descent + leading;
}

void BMenuItem::TruncateLabel(float, char* newLabel)
{
    strcpy(newLabel, m_label ? m_label : "");
}

BPoint BMenuItem::ContentLocation() const
{
    if (m_menu != nullptr && m_menu->Layout() == B_ITEMS_IN_ROW)
        return BPoint(m_frame.left + 8, m_frame.top + 1);
    // A column needs a wider margin than a row because Draw() puts the mark between left + 4 and
    // left + 11.
    return BPoint(m_frame.left + 14, m_frame.top + 1);
}

void BMenuItem::DrawContent()
{
    if (m_menu == nullptr || m_label == nullptr)
        return;
    float ascent;
    BPrivate::view_font_metrics(m_menu, &ascent, nullptr, nullptr);
    BPoint where = ContentLocation();
    // Text is placed by its baseline, so the ascent is added to the top of the content.
    m_menu->MovePenTo(where.x, where.y + ascent);
    m_menu->DrawString(m_label);
}

void BMenuItem::Draw()
{
    if (m_menu == nullptr)
        return;
    // Items share the menu's view, so its colors are saved here and put back at the end; otherwise
    // one item's colors would carry over to the next.
    rgb_color low = m_menu->LowColor();
    rgb_color high = m_menu->HighColor();
    // A disabled item gets no highlight, even while selected.
    if (m_selected && IsEnabled()) {
        m_menu->SetLowColor(ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
        m_menu->FillRect(m_frame, B_SOLID_LOW);
    }
    m_menu->SetHighColor(IsEnabled() ? make_color(0, 0, 0) : make_color(150, 150, 150));
    DrawContent();
    if (m_marked) {
        // For a frame at 0, 0 with height 16, the tick goes from (4, 8) down to (6, 11) and up to
        // (11, 5).
        BPoint where(m_frame.left + 4, m_frame.top + m_frame.Height() / 2);
        m_menu->StrokeLine(where, where + BPoint(2, 3));
        m_menu->StrokeLine(where + BPoint(2, 3), where + BPoint(7, -3));
    }
    m_menu->SetLowColor(low);
    m_menu->SetHighColor(high);
}

void BMenuItem::Highlight(bool on)
{
    m_selected = on;
    if (m_menu != nullptr)
        m_menu->Invalidate(m_frame);
}

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
    // Names the base version because this class's own SetEnabled() does nothing.
    BMenuItem::SetEnabled(false);
}

BSeparatorItem::BSeparatorItem(BMessage* archive) : BMenuItem(archive)
{
    BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;

BArchivable* BSeparatorItem::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BSeparatorItem"))
        return nullptr;
    return new BSeparatorItem(archive);
}

status_t BSeparatorItem::Archive(BMessage* archive, bool deep) const
{
    status_t result = BMenuItem::Archive(archive, deep);
    if (result == B_OK)
        archive->ReplaceString("class", "BSeparatorItem");
    return result;
}

// Ignores the request, so a separator stays disabled and Invoke() on it returns B_ERROR.
void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
    if (width)
        *width = 2;
    if (height)
        *height = 8;
}

void BSeparatorItem::Draw()
{
    if (Menu() == nullptr)
        return;
    BRect frame = Frame();
    // Centers the line in the frame: a top of 20 and a height of 10 put it at 25.
    float y = frame.top + frame.Height() / 2;
    Menu()->SetHighColor(160, 160, 160);
    Menu()->StrokeLine(BPoint(frame.left + 2, y), BPoint(frame.right - 2, y));
}
