/*
 * Draws a folder row in the bold font over the same ground as the add-on rows, from private copies
 * of its strings made with strdup() and released with free().
 */
#include "QxAddOnsListParentItem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <Font.h>
#include <View.h>

#include "QxAddOnsListItem.h"

// A null title or hierarchy becomes an empty string, so drawing and sorting need no null test.
QxAddOnsListParentItem::QxAddOnsListParentItem(const char* title, const char* hierarchy,
                                               uint32 level, bool expanded)
    : BListItem(level, expanded), m_title(strdup(title ? title : "")),
      m_hierarchy(strdup(hierarchy ? hierarchy : ""))
{
    SetPreferredHeight();
}

QxAddOnsListParentItem::~QxAddOnsListParentItem()
{
    free(m_title);
    free(m_hierarchy);
}

void QxAddOnsListParentItem::SetPreferredHeight()
{
    font_height height;
    be_bold_font->GetHeight(&height);
    SetHeight(height.ascent + height.descent + height.leading);
}

void QxAddOnsListParentItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
    SetPreferredHeight();
}

void QxAddOnsListParentItem::DrawItem(BView* owner, BRect frame, bool)
{
    // Selected like the add-on rows.
    rgb_color background = qx_add_ons_row_background(owner, IsSelected());
    rgb_color low = owner->LowColor();
    owner->SetHighColor(background);
    owner->FillRect(frame);
    owner->SetLowColor(background);
    font_height height;
    be_bold_font->GetHeight(&height);
    owner->SetFont(be_bold_font);
    owner->SetHighColor(0, 0, 0);
    // Centres the text: with a frame height of 20, ascent 12 and descent 4 the baseline is 14
    // down, leaving 2 pixels above and below.
    float baseline = frame.top + (frame.Height() + height.ascent - height.descent) / 2;
    owner->DrawString(m_title, BPoint(frame.left + 2, baseline));
    owner->SetFont(be_plain_font);
    owner->SetLowColor(low);
}
