#pragma once

#include <Archivable.h>
#include <Rect.h>

class BFont;
class BView;

// One row of a list view. A subclass draws itself in DrawItem into the
// owner view; Update() is called with the owner's font when the item joins
// an attached list, to size it.
class BListItem : public BArchivable
{
public:
    BListItem(uint32 outlineLevel = 0, bool expanded = true);
    explicit BListItem(BMessage* archive);
    virtual ~BListItem();

    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    float Height() const { return m_height; }
    float Width() const { return m_width; }
    void SetHeight(float height) { m_height = height; }
    void SetWidth(float width) { m_width = width; }
    bool IsSelected() const { return m_selected; }
    void Select() { m_selected = true; }
    void Deselect() { m_selected = false; }
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool IsExpanded() const { return m_expanded; }
    uint32 OutlineLevel() const { return m_level; }
    void SetOutlineLevel(uint32 level) { m_level = level; }
    bool HasSubitems() const { return m_has_subitems; }

    virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
    virtual void Update(BView* owner, const BFont* font);

    // Private to the layer.
    void SetHasSubitems(bool has) { m_has_subitems = has; }

private:
    float m_width = 0;
    float m_height = 12;
    uint32 m_level;
    bool m_selected = false;
    bool m_enabled = true;
    bool m_expanded;
    bool m_has_subitems = false;
};

// A row of text.
class BStringItem : public BListItem
{
public:
    BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
    explicit BStringItem(BMessage* archive);
    virtual ~BStringItem();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void DrawItem(BView* owner, BRect frame, bool complete = false);
    virtual void SetText(const char* text);
    const char* Text() const { return m_text; }
    virtual void Update(BView* owner, const BFont* font);

private:
    char* m_text = nullptr;
    float m_baseline = 10;
};
