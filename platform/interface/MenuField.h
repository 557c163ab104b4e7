#pragma once

#include <Menu.h>
#include <View.h>

class BMenuBar;
class BMenuItem;

// A label and a pop-up field showing a menu's marked item; a click opens the
// menu natively below the field. The field owns its menu. The menu's holder
// item (MenuItem()) shows the marked item's label when the menu takes its
// label from the marked item.
class BMenuField : public BView
{
public:
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    BMenuField(BRect frame, const char* name, const char* label, BMenu* menu, bool fixedSize,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    explicit BMenuField(BMessage* archive);
    virtual ~BMenuField();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    virtual void FrameResized(float width, float height);
    virtual void MessageReceived(BMessage* message);
    virtual void GetPreferredSize(float* width, float* height);

    BMenu* Menu() const { return m_menu; }
    BMenuBar* MenuBar() const { return m_bar; }
    BMenuItem* MenuItem() const;
    virtual void SetLabel(const char* label);
    const char* Label() const { return m_label; }
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    virtual void SetAlignment(alignment label);
    alignment Alignment() const { return m_alignment; }
    virtual void SetDivider(float divider);
    float Divider() const { return m_divider; }

private:
    void init_field(const char* label, BMenu* menu, bool fixedSize);
    void place_bar();
    void open_menu();

    char* m_label = nullptr;
    BMenu* m_menu = nullptr;
    BMenuBar* m_bar = nullptr;
    float m_divider = 0;
    alignment m_alignment = B_ALIGN_LEFT;
    bool m_enabled = true;
    bool m_fixed = false;
};
