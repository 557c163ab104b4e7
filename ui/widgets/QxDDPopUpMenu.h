#pragma once

// A labelled pop-up field: the label left of the divider and, right of it, a
// raised field showing the text of the marked item with a small arrow. A
// press opens the menu at the field and waits for the choice, which the
// chosen item sends as its own message; when the menu takes its label from
// the marked item (radio mode with label from marked), the field then shows
// the chosen item's label.
//
// Threads: drawing and the setters run with the host window locked. The press
// runs on its own thread: it reads what it needs under the lock and shows the
// menu without it, so the window keeps drawing while the menu is open.

#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BBitmap;
class BPopUpMenu;

class QxDDPopUpMenu : public QxDirectDrawer
{
public:
    // menu is owned; null makes a radio-mode menu named "menu" that labels
    // itself from its marked item. color is the field's face.
    QxDDPopUpMenu(BRect frame, const char* name, const char* label, float divider, BPopUpMenu* menu,
                  QxColor color);
    ~QxDDPopUpMenu() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    void SetLabel(const char* label);
    const char* Label() const { return m_label; }
    void SetDivider(float divider);
    float Divider() const { return m_divider; }
    BPopUpMenu* Menu() const { return m_menu; }
    // The text shown in the field.
    void SetPopupText(const char* text);
    const char* PopupText() const { return m_popup_text; }
    // The field, right of the divider, in host coordinates.
    BRect FieldFrame() const;

private:
    void render_label();
    void render_popup_text();

    char* m_label = nullptr;
    float m_divider;
    BPopUpMenu* m_menu;
    QxColor m_color;
    char* m_popup_text = nullptr;
    BBitmap* m_label_bitmap = nullptr;
    BBitmap* m_popup_bitmap = nullptr;
};
