#pragma once

#include <ListItem.h>

// A folder of the add-ons window's outline: its title (the folder's name
// without its ordering prefix) in the bold font; its hierarchy (the folder's
// full path, prefixes kept) orders the outline. Both strings are owned.
class QxAddOnsListParentItem : public BListItem
{
public:
    QxAddOnsListParentItem(const char* title, const char* hierarchy, uint32 level = 0,
                           bool expanded = true);
    ~QxAddOnsListParentItem() override;

    const char* Title() const { return m_title; }
    const char* Hierarchy() const { return m_hierarchy; }
    // The bold font's line height.
    void SetPreferredHeight();

    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    void Update(BView* owner, const BFont* font) override;

private:
    char* m_title;
    char* m_hierarchy;
};
