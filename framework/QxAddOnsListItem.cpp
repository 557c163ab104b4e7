/*
 * Draws one add-on row from its own copy of the name and a borrowed icon pointer, which it never
 * deletes. The constructor starts with the file's name and icon, Refresh() switches to the
 * record's, and DrawItem() reads only these members, not the record. Row height and text use
 * be_plain_font whatever font the list has.
 */
#include "QxAddOnsListItem.h"

#include <algorithm>

#include <Bitmap.h>
#include <Font.h>
#include <View.h>

#include "QxAddOnInfo.h"

QxAddOnsListItem::QxAddOnsListItem(QxAddOnInfo* info, uint32 level, bool expanded)
    : BListItem(level, expanded), m_info(info), m_name(info->Filename() ? info->Filename() : ""),
      m_icon(info->FileMiniIcon())
{
    SetPreferredHeight();
}

// The icon the add-on shows: its exported mini icon, else the one from its
// file's resources.
void QxAddOnsListItem::Refresh()
{
    m_name = m_info->Name() ? m_info->Name() : "";
    if (m_info->MiniIcon() != nullptr && *m_info->MiniIcon() != nullptr)
        m_icon = *m_info->MiniIcon();
    else
        m_icon = m_info->FileMiniIcon();
}

void QxAddOnsListItem::SetPreferredHeight()
{
    font_height height;
    be_plain_font->GetHeight(&height);
    SetHeight(std::max(17.0f, height.ascent + height.descent + height.leading));
}

void QxAddOnsListItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
    // The base class sets the height from the list's font, so the row's own height must be set
    // after it.
    SetPreferredHeight();
}

void QxAddOnsListItem::DrawItem(BView* owner, BRect frame, bool)
{
    rgb_color background = qx_add_ons_row_background(owner, IsSelected());
    rgb_color low = owner->LowColor();
    owner->SetHighColor(background);
    owner->FillRect(frame);
    if (BBitmap* icon = m_icon) {
        // 15 is the BRect height of a 16-pixel icon: a frame height of 17 puts it 1 pixel down.
        float top = frame.top + std::max(0.0f, (frame.Height() - 15) / 2);
        owner->SetDrawingMode(B_OP_ALPHA);
        owner->DrawBitmap(icon, BPoint(frame.left + 2, top));
        owner->SetDrawingMode(B_OP_COPY);
    }
    font_height height;
    be_plain_font->GetHeight(&height);
    owner->SetFont(be_plain_font);
    owner->SetHighColor(0, 0, 0);
    owner->SetLowColor(background);
    float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;
    owner->DrawString(m_name.c_str(), BPoint(frame.left + 22, baseline));
    owner->SetLowColor(low);
}

rgb_color qx_add_ons_row_background(BView* owner, bool selected)
{
    rgb_color background = owner->ViewColor();
    if (background.alpha == 0)
        background = rgb_color{255, 255, 255, 255};
    if (selected) {
        // Clamped as an int before the cast: 220 gives 170, and 30 gives 0 where a wrapped uint8
        // would give 236.
        background.red = (uint8)std::max(0, background.red - 50);
        background.green = (uint8)std::max(0, background.green - 50);
        background.blue = (uint8)std::max(0, background.blue - 50);
    }
    return background;
}
