#pragma once

#include <string>

#include <GraphicsDefs.h>
#include <ListItem.h>

class BBitmap;
class QxAddOnInfo;

// A row of the add-ons window's outline: one add-on record, shown with its
// mini icon and, 22 pixels from the row's left, its name in the plain font;
// a selected row is darkened by (50, 50, 50). The record belongs to the
// add-on handler and outlives the row.
//
// A background scan goes on loading a record (renaming it, setting its
// icons) after it has announced it, so the row shows copies: the file's leaf
// name and icon at first, the add-on's own once Refresh() is called, which
// the window does when no scan can touch the record any more.
class QxAddOnsListItem : public BListItem
{
public:
    QxAddOnsListItem(QxAddOnInfo* info, uint32 level = 0, bool expanded = true);

    QxAddOnInfo* Info() const { return m_info; }
    // The name shown.
    const char* Name() const { return m_name.c_str(); }
    // Takes the record's name and icon.
    void Refresh();
    // max(17, the plain font's line height).
    void SetPreferredHeight();

    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    void Update(BView* owner, const BFont* font) override;

private:
    QxAddOnInfo* m_info;
    std::string m_name;
    BBitmap* m_icon;
};

// The ground of a row of the add-ons outline: the list's colour, darkened by
// (50, 50, 50) when the row is selected.
rgb_color qx_add_ons_row_background(BView* owner, bool selected);
