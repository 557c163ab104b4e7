#pragma once

// A bevelled button with any number of looks (states), each with its own
// label, colours, bevel, picture and message.
//
// A button of one or two states is a push button: a press shows state 1
// (the pressed look) until the release, which shows state 0 again and sends
// state 0's message (with behaviour QX_BUTTON_ACT_ON_PRESS it is sent on the
// press instead). A multi-state button (behaviour QX_BUTTON_MULTI_STATE, set
// by itself once it has three states) steps to its next state on every press
// and sends the message of the state shown before the press; with
// QX_BUTTON_BOUNCE it turns back at its first and last state instead of
// wrapping round.
//
// Each state is a message "state" in States() with: "label" (string),
// "labelposition" (BPoint from the frame's left-top; (0, 0) centres),
// "message" (BMessage, optional), "labelcolor" and "buttoncolor" (int32
// pixels 0xAARRGGBB), "edgesize" (int32 bevel width), "edgelighteningfactor"
// and "edgedarkeningfactor" (float, per bevel ring, upper-left and lower-
// right), "bitmapposition" (BPoint; (0, 0) centres) and "ownbitmap" (bool).
//
// Messages go through the invoker: with no valid target, the first press
// makes the host view's window the target.
//
// Threads: drawing, SetState and the mouse-up and hover calls run with the
// host window locked; MouseDown runs on the press's own thread and locks the
// host while it changes the state.

#include <Invoker.h>
#include <List.h>
#include <Message.h>

#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BBitmap;
class BFont;

// Bits of the behaviour.
enum : uint32
{
    QX_BUTTON_MULTI_STATE = 1,
    QX_BUTTON_BOUNCE = 2,
    QX_BUTTON_ACT_ON_PRESS = 4,
};

class QxDDButton : public QxDirectDrawer, public BInvoker
{
public:
    // Flags QX_WILL_DRAW | QX_WANTS_MOUSE_DOWN | QX_WANTS_MOUSE_MOVED; no
    // states, no message, no target.
    QxDDButton(BRect frame, const char* name);
    ~QxDDButton() override;

    // Appends a state and answers the number of states. The label is
    // rendered in labelColor with font (null: the plain font); message is
    // copied (null: the state sends nothing). picture may be null; with
    // ownBitmap the button deletes it with itself. A third state makes the
    // button multi-state.
    int32 AddState(const char* label, QxColor labelColor, const BFont* font, BPoint labelPosition,
                   BMessage* message, QxColor buttonColor, int32 edgeSize, float lighten,
                   float darken, BBitmap* picture, BPoint picturePosition, bool ownBitmap);

    int32 State() const { return m_state; }
    // Shows state (clearing a press in progress) and invalidates.
    void SetState(int32 state);
    uint32 Behaviour() const { return m_behaviour; }
    void SetBehaviour(uint32 behaviour) { m_behaviour = behaviour; }
    int32 CountStates() const { return m_count; }
    const BMessage* States() const { return &m_states; }
    bool IsPressed() const { return m_pressed; }

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    void MouseUp(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* message) override;

    // The bevel's colours, ring by ring from the inside out: the colour's
    // channels times the factor, rounded and capped at 255, once per ring.
    static QxColor BevelColor(QxColor face, float factor, int32 ring);

private:
    // The state message shown (state, or 0 when that has none); false when
    // there are no states.
    bool shown_state(BMessage* state, int32* index) const;
    void invoke_state(int32 index);
    void make_window_target();

    uint32 m_behaviour = 0;
    int32 m_count = 0;
    BMessage m_states;
    BList m_label_bitmaps{20};
    BList m_state_bitmaps{20};
    bool m_pressed = false;
    int32 m_state = 0;
    int32 m_step = 1;
};
