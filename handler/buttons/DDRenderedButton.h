#pragma once

#include <clay/QxDDClay.h>

#include "HandlerMessages.h"
#include "buttons/ClayStyle.h"

class BBitmap;

// Knob states of a tool button.
enum : uint8
{
    TOVO_BUTTON_NOT_SELECTED = 0,
    TOVO_BUTTON_SELECTED = 1,
    // Bit 7: the tool's editor is shown as open.
    TOVO_BUTTON_EDITOR_OPEN = 0x80,
};

// One tool button: a pill-shaped clay bar with the tool's name embossed in it
// and, for a tool with an editor, a knob at its right end that shows as a
// dome while the editor is closed and as a dimple while it is open. Selected
// buttons are lit with the style's enabled lighting and colour, the others
// with the disabled ones.
//
// A press does nothing to the button itself: it tells its target (the
// button list) through MessageArrived with a message holding "DD" (the
// button) and "point" (the press point): TOVO_BUTTON_EDITOR_CLICK on the editor
// knob (the square at the right end, as wide as the bar is high), else
// TOVO_BUTTON_PRIMARY_CLICK with the primary button and
// TOVO_BUTTON_SECONDARY_CLICK with another.
//
// The style message holds the keys of the clay drawer without prefix (read
// once, when the button is made) and those of ClayStyle.
//
// Threads: MouseDown runs on the host's press thread without the window lock
// and touches nothing of the button; the rest is called with the window
// locked (the list locks it for its presses).
class DDRenderedButton : public QxDDClay
{
public:
    // Drawer flags get 0x68 (draws into a backing bitmap, takes presses).
    DDRenderedButton(BRect frame, const char* name, const char* label, int32 flags, BMessage* style,
                     bool hasEditor);
    ~DDRenderedButton() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    void Unarchive(BMessage* style);
    // Shapes the clay of the bar over rect (host coordinates); with render,
    // lights it again and invalidates.
    void RenderClay(BRect rect, bool render);
    // Selected (state 1), or selected with the editor shown open (129); the
    // enabled colour and lighting. Nothing when already in that state.
    void Enable(bool redraw, bool editor);
    // Not selected (0), with the disabled colour and lighting; nothing when
    // already so.
    void Disable(bool redraw);
    uint8 KnobState() const { return m_knob_state; }
    bool HasEditor() const { return m_has_editor; }
    void SetTargetSetable(QxDirectDrawer* target) { m_target = target; }
    QxDirectDrawer* TargetSetable() const { return m_target; }
    // Where the label lies in the bar, from the frame's left-top.
    BPoint LabelOffset() const { return m_label_offset; }
    const BBitmap* LabelBitmap() const { return m_label; }
    const ClayStyle& Style() const { return m_style; }

private:
    void apply_look(bool redraw);
    void shape_alpha();

    bool m_has_editor;
    BBitmap* m_label = nullptr;
    BPoint m_label_offset;
    uint8 m_knob_state = TOVO_BUTTON_NOT_SELECTED;
    ClayStyle m_style;
    QxDirectDrawer* m_target = nullptr;
};
