/*
 * Draws a bevelled button from a list of state messages and turns mouse calls into state changes
 * and sent messages. AddState adds one entry each to the state messages, the label bitmaps and the
 * pictures, so a single index finds a state's parts when drawing and when deleting. A push button
 * passes through MouseDown, MouseMoved and MouseUp, which share m_pressed and m_state; a
 * multi-state button does all its work in MouseDown.
 */
#include "widgets/QxDDButton.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <Window.h>

#include "host/QxBitmapView.h"

namespace {

BRect floored(BRect r)
{
    return BRect(floorf(r.left), floorf(r.top), floorf(r.right), floorf(r.bottom));
}

uint8 scaled_channel(uint8 channel, float factor)
{
    float value = floorf(channel * factor + 0.5f);
    // Clamped before the cast, because a float outside the range of uint8 has no defined
    // conversion: 220 x 1.2 gives 264 and is stored as 255.
    return (uint8)std::clamp(value, 0.0f, 255.0f);
}

// Where a picture of bounds lands: at frame's left-top + position, or centred
// when position is (0, 0).
BPoint place_in(BRect frame, BBitmap* bitmap, BPoint position)
{
    if (position != BPoint(0, 0))
        return frame.LeftTop() + position;
    BRect bounds = bitmap->Bounds();
    // A frame from 10 to 69 has width 59; a bitmap of width 19 then starts at 10 + (59 - 19) / 2 =
    // 30.
    return BPoint(frame.left + (frame.Width() - bounds.Width()) / 2,
                  frame.top + (frame.Height() - bounds.Height()) / 2);
}

BPoint point_of(const BMessage& message, const char* name)
{
    BPoint point(0, 0);
    // A missing point stays (0, 0), which place_in takes as centred.
    message.FindPoint(name, &point);
    return point;
}

void fill(BBitmap* target, BRect r, BRect clip, QxColor color)
{
    r = r & clip;
    if (r.IsValid())
        QxBitmapView::FillRectangle(target, r, color, B_OP_COPY);
}

} // namespace

QxDDButton::QxDDButton(BRect frame, const char* name)
    : QxDirectDrawer(frame, name, QX_WILL_DRAW | QX_WANTS_MOUSE_DOWN | QX_WANTS_MOUSE_MOVED)
{
}

QxDDButton::~QxDDButton()
{
    // The label bitmaps were rendered by AddState and always belong to the button; a picture is
    // deleted only when its state says so.
    for (int32 i = 0; i < m_count; i++) {
        delete static_cast<BBitmap*>(m_label_bitmaps.ItemAt(i));
        BMessage state;
        if (m_states.FindMessage("state", i, &state) == B_OK && state.GetBool("ownbitmap", false))
            delete static_cast<BBitmap*>(m_state_bitmaps.ItemAt(i));
    }
}

int32 QxDDButton::AddState(const char* label, QxColor labelColor, const BFont* font,
                           BPoint labelPosition, BMessage* message, QxColor buttonColor,
                           int32 edgeSize, float lighten, float darken, BBitmap* picture,
                           BPoint picturePosition, bool ownBitmap)
{
    BMessage state('stat');
    state.AddString("label", label != nullptr ? label : "");
    state.AddPoint("labelposition", labelPosition);
    if (message != nullptr)
        state.AddMessage("message", message);
    state.AddInt32("labelcolor", (int32)qx_color_to_pixel(labelColor));
    state.AddInt32("buttoncolor", (int32)qx_color_to_pixel(buttonColor));
    state.AddInt32("edgesize", edgeSize);
    state.AddFloat("edgelighteningfactor", lighten);
    state.AddFloat("edgedarkeningfactor", darken);
    state.AddPoint("bitmapposition", picturePosition);
    state.AddBool("ownbitmap", ownBitmap);
    m_states.AddMessage("state", &state);

    m_label_bitmaps.AddItem(
        QxBitmapView::RenderString(label != nullptr ? label : "", nullptr, font, labelColor));
    // Added even when null, to keep the list's indexes in step with the states.
    m_state_bitmaps.AddItem(picture);
    m_count++;
    // The other bits are kept here, whereas SetBehaviour replaces them all: called after the third
    // state, it must include this bit for the button to stay multi-state.
    if (m_count > 2)
        m_behaviour |= QX_BUTTON_MULTI_STATE;
    return m_count;
}

void QxDDButton::SetState(int32 state)
{
    m_state = state;
    m_pressed = false;
    Invalidate();
}

// Rounds after every ring instead of applying a power of the factor: 33 at 0.5 gives 17, then 9,
// where 33 x 0.25 would give 8. Alpha is left alone.
QxColor QxDDButton::BevelColor(QxColor face, float factor, int32 ring)
{
    QxColor color = face;
    for (int32 k = 0; k < ring; k++) {
        color.red = scaled_channel(color.red, factor);
        color.green = scaled_channel(color.green, factor);
        color.blue = scaled_channel(color.blue, factor);
    }
    return color;
}

// The fallback lets a button with a single state be pressed: m_state becomes 1, and state 0 is
// still what is drawn.
bool QxDDButton::shown_state(BMessage* state, int32* index) const
{
    if (m_states.FindMessage("state", m_state, state) == B_OK) {
        *index = m_state;
        return true;
    }
    *index = 0;
    return m_states.FindMessage("state", 0, state) == B_OK;
}

// The bevel is laid out on the whole frame and only clipped to the update,
// so a partial update paints the same pixels as a full one.
void QxDDButton::DirectDraw(BRect update, BBitmap* target)
{
    BMessage state;
    int32 index = 0;
    if (!shown_state(&state, &index))
        return;
    BRect frame = floored(Frame());
    BRect clip = floored(update & Frame());
    if (!clip.IsValid())
        return;

    int32 edge = std::max<int32>(0, state.GetInt32("edgesize", 0));
    QxColor face = qx_pixel_to_color((uint32)state.GetInt32("buttoncolor", (int32)0xFFDCDCDC));
    float lighten = state.GetFloat("edgelighteningfactor", 1);
    float darken = state.GetFloat("edgedarkeningfactor", 1);

    // The face is inset by the whole bevel and each ring then grows by one pixel: with edge 2, a
    // frame from 10 to 69 has its face at 12 to 67 and its rings at 11 to 68 and 10 to 69.
    BRect r = frame.InsetByCopy(edge, edge);
    fill(target, r, clip, face);
    QxColor light = face;
    QxColor dark = face;
    for (int32 ring = 0; ring < edge; ring++) {
        light = BevelColor(light, lighten, 1);
        dark = BevelColor(dark, darken, 1);
        r.InsetBy(-1, -1);
        fill(target, BRect(r.left, r.top, r.left, r.bottom), clip, light);
        fill(target, BRect(r.left, r.top, r.right, r.top), clip, light);
        // The dark sides come after the light ones and so own the lower-left and upper-right
        // corner pixels they share.
        fill(target, BRect(r.left, r.bottom, r.right, r.bottom), clip, dark);
        fill(target, BRect(r.right, r.top, r.right, r.bottom), clip, dark);
    }

    BBitmap* picture = static_cast<BBitmap*>(m_state_bitmaps.ItemAt(index));
    if (picture != nullptr) {
        BPoint where = place_in(Frame(), picture, point_of(state, "bitmapposition"));
        QxBitmapView::OverlayBitmap(target, clip, picture, where, BPoint(0, 0), B_OP_COPY);
    }
    BBitmap* label = static_cast<BBitmap*>(m_label_bitmaps.ItemAt(index));
    if (label != nullptr) {
        BPoint where = place_in(Frame(), label, point_of(state, "labelposition"));
        QxBitmapView::OverlayBitmap(target, clip, label, where, BPoint(0, 0), B_OP_COPY);
    }
}

void QxDDButton::make_window_target()
{
    if (Messenger().IsValid())
        return;
    QxBitmapView* host = Parent();
    if (host != nullptr && host->Window() != nullptr)
        SetTarget(host->Window());
}

void QxDDButton::invoke_state(int32 index)
{
    BMessage state;
    if (m_states.FindMessage("state", index, &state) != B_OK)
        return;
    BMessage message;
    if (state.FindMessage("message", &message) == B_OK)
        Invoke(&message);
}

void QxDDButton::MouseDown(BPoint, int32, int32, int32)
{
    // A detached button (in tests) has no window to lock.
    QxBitmapView* host = Parent();
    if (host != nullptr && !host->Lock())
        return;
    make_window_target();
    BMessage state;
    int32 acted = 0;
    // Read before the state changes, so that acted names the state that was on show when the press
    // came.
    bool hasState = shown_state(&state, &acted);
    bool invoke = false;
    if ((m_behaviour & QX_BUTTON_MULTI_STATE) != 0) {
        m_pressed = false;
        int32 next = m_state + m_step;
        if ((m_behaviour & QX_BUTTON_BOUNCE) != 0) {
            if (next < 0) {
                next = 1;
                m_step = -m_step;
            } else if (next >= m_count) {
                // With three states the presses show 1, 2, 1, 0, 1 and so on: 3 turns into 1 going
                // up, and -1 into 1 coming down.
                next = m_count - 2;
                m_step = -m_step;
            }
        } else if (next >= m_count) {
            next = 0;
        }
        // With a single state, count - 2 is -1, which is raised to 0 here.
        m_state = std::max<int32>(0, next);
        invoke = true;
    } else {
        m_pressed = true;
        m_state = 1;
        invoke = (m_behaviour & QX_BUTTON_ACT_ON_PRESS) != 0;
    }
    Invalidate();
    if (host != nullptr)
        host->Unlock();
    // Sent after the unlock, so the host is not held by this call meanwhile; acted is a local copy
    // that later state changes cannot alter.
    if (invoke && hasState)
        invoke_state(acted);
}

// The position is ignored, so a release outside the frame sends the message too. A multi-state
// button already did everything on the press.
void QxDDButton::MouseUp(BPoint)
{
    if ((m_behaviour & QX_BUTTON_MULTI_STATE) != 0)
        return;
    m_pressed = false;
    m_state = 0;
    if ((m_behaviour & QX_BUTTON_ACT_ON_PRESS) == 0)
        invoke_state(0);
    Invalidate();
}

void QxDDButton::MouseMoved(BPoint, uint32 transit, const BMessage*)
{
    if ((m_behaviour & QX_BUTTON_MULTI_STATE) != 0)
        return;
    // Leaving changes only the look; m_pressed stays set, so coming back with the button still
    // held shows state 1 again, while plain hovering does nothing.
    if (transit == B_EXITED_VIEW && m_state == 1) {
        m_state = 0;
        Invalidate();
    } else if (transit == B_ENTERED_VIEW && m_pressed && m_state == 0) {
        m_state = 1;
        Invalidate();
    }
}
