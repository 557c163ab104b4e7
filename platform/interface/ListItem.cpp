/*
 * Implements list rows: their state, its archiving, their measuring and the drawing of text rows.
 * Update() takes height, width and baseline from a font, and DrawItem() relies on that baseline,
 * so a row should be updated before it is drawn in a new font. The archive constructors read back
 * the fields that the Archive() methods write.
 */
#include "ListItem.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <Font.h>
#include <Message.h>
#include <View.h>

B_REGISTER_ARCHIVABLE(BStringItem);

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : m_level(outlineLevel), m_expanded(expanded)
{
}

BListItem::BListItem(BMessage* archive) : BArchivable(archive), m_level(0), m_expanded(true)
{
    if (archive == nullptr)
        return;
    m_selected = archive->GetBool("_sel", false);
    m_enabled = !archive->GetBool("_disable", false);
    m_expanded = archive->GetBool("_li_expanded", true);
    m_level = uint32(archive->GetInt32("_li_outline_level", 0));
}

BListItem::~BListItem() = default;

status_t BListItem::Archive(BMessage* archive, bool deep) const
{
    status_t result = BArchivable::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // Selection and disabling are written only when they differ from the defaults the archive
    // constructor assumes for absent fields.
    if (m_selected)
        archive->AddBool("_sel", true);
    if (!m_enabled)
        archive->AddBool("_disable", true);
    archive->AddBool("_li_expanded", m_expanded);
    archive->AddInt32("_li_outline_level", int32(m_level));
    return B_OK;
}

void BListItem::Update(BView* owner, const BFont* font)
{
    font_height height;
    font->GetHeight(&height);
    // Rounded up to whole units plus one: 9.3 + 2.4 + 0 is 11.7, which gives 13.
    m_height = std::ceil(height.ascent + height.descent + height.leading) + 1;
    if (owner != nullptr)
        m_width = owner->Bounds().Width();
}

// The item owns a copy made by strdup(), which is why the destructor uses free().
BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), m_text(text ? strdup(text) : nullptr)
{
}

BStringItem::BStringItem(BMessage* archive) : BListItem(archive)
{
    const char* text;
    if (archive != nullptr && archive->FindString("_label", &text) == B_OK)
        m_text = strdup(text);
}

BStringItem::~BStringItem()
{
    free(m_text);
}

BArchivable* BStringItem::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BStringItem"))
        return nullptr;
    return new BStringItem(archive);
}

status_t BStringItem::Archive(BMessage* archive, bool deep) const
{
    status_t result = BListItem::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // Clearing the name first leaves a single "class" entry, the one for this class.
    archive->RemoveName("class");
    archive->AddString("class", "BStringItem");
    if (m_text)
        archive->AddString("_label", m_text);
    return B_OK;
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    rgb_color background = IsSelected() ? make_color(160, 190, 240) : owner->ViewColor();
    // An unselected row drawn without complete is not filled, so its text goes over whatever is
    // already there.
    if (IsSelected() || complete) {
        owner->SetHighColor(background);
        owner->FillRect(frame);
    }
    owner->SetHighColor(IsEnabled() ? make_color(0, 0, 0) : make_color(150, 150, 150));
    owner->SetLowColor(background);
    if (m_text != nullptr)
        owner->DrawString(m_text, BPoint(frame.left + 4, frame.top + m_baseline));
}

// Nothing is measured here; the width stays that of the old text until Update() runs.
void BStringItem::SetText(const char* text)
{
    free(m_text);
    m_text = text ? strdup(text) : nullptr;
}

void BStringItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
    font_height height;
    font->GetHeight(&height);
    m_baseline = std::ceil(height.ascent);
    // Replaces the owner's width set by the base class. The 8 covers the 4 that DrawItem() leaves
    // at the left and as much at the right.
    SetWidth(font->StringWidth(m_text ? m_text : "") + 8);
}
