/*
 * Turns a press on one of three knob disks into a drag that edits floats owned elsewhere. SetKnob
 * and SetValuePointers must have supplied the disks and the targets first; without them a press
 * changes nothing. MouseDown finds the channel, picks the point or ambient set and follows the
 * drag until release, writing each step straight through the pointers before it tells the probe.
 * The HSV helpers serve the mode that moves three channels together.
 */
#include "light/LightAndMagicColorSetter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <Application.h>
#include <InterfaceDefs.h>
#include <clay/KnobDrags.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDString.h>

#include "light/LightAndMagicIlluminationProbe.h"

namespace {

struct HSV
{
    float hue; // sector position, 0 up to 6: red 0, green 2, blue 4
    float saturation;
    float value;
};

// Measures hue from the largest channel, which sets the base 0, 2 or 4. For 0.8, 0.4, 0.6 the
// value is 0.8, the saturation 0.4 / 0.8 = 0.5 and the hue -0.2 / 0.4 = -0.5, which wraps to 5.5.
HSV to_hsv(float red, float green, float blue)
{
    float largest = std::max({red, green, blue});
    float smallest = std::min({red, green, blue});
    HSV hsv{0, 0, largest};
    if (largest <= 0)
        return hsv;
    float range = largest - smallest;
    hsv.saturation = range / largest;
    // A grey has no hue, and its zero range must not reach the divisions below.
    if (range <= 0)
        return hsv;
    if (largest == red)
        hsv.hue = (green - blue) / range;
    else if (largest == green)
        hsv.hue = 2 + (blue - red) / range;
    else
        hsv.hue = 4 + (red - green) / range;
    if (hsv.hue < 0)
        hsv.hue += 6;
    // A tiny negative hue plus 6 can round to exactly 6, which is red again.
    if (hsv.hue >= 6)
        hsv.hue -= 6;
    return hsv;
}

// Undoes to_hsv: hue 5.5, saturation 0.5 and value 0.8 give sector 5 and f 0.5, so p is 0.4, q is
// 0.6 and the result is 0.8, 0.4, 0.6 again.
void to_rgb(const HSV& hsv, float* red, float* green, float* blue)
{
    float v = hsv.value;
    if (hsv.saturation <= 0) {
        *red = *green = *blue = v;
        return;
    }
    int32 sector = std::clamp((int32)std::floor(hsv.hue), (int32)0, (int32)5);
    float f = hsv.hue - (float)sector;
    float p = v * (1 - hsv.saturation);
    float q = v * (1 - hsv.saturation * f);
    float t = v * (1 - hsv.saturation * (1 - f));
    switch (sector) {
    case 0:
        *red = v, *green = t, *blue = p;
        break;
    case 1:
        *red = q, *green = v, *blue = p;
        break;
    case 2:
        *red = p, *green = v, *blue = t;
        break;
    case 3:
        *red = p, *green = q, *blue = v;
        break;
    case 4:
        *red = t, *green = p, *blue = v;
        break;
    default:
        *red = v, *green = p, *blue = q;
        break;
    }
}

} // namespace

LightAndMagicColorSetter::LightAndMagicColorSetter(BRect frame, const char* name)
    : QxDirectDrawer(frame, name, QX_WANTS_MOUSE_DOWN)
{
}

LightAndMagicColorSetter::~LightAndMagicColorSetter() = default;

void LightAndMagicColorSetter::SetKnob(int32 channel, BPoint centre, float radius, BPoint direction)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    // Kept relative so that the disks follow the frame; ChannelAt adds the frame's corner back.
    m_centres[channel] = centre - Frame().LeftTop();
    m_radii[channel] = radius;
    float length = std::hypot(direction.x, direction.y);
    // A zero direction cannot be scaled to length 1 and becomes straight up, since y grows
    // downwards.
    m_units[channel] =
        length > 0 ? BPoint(direction.x / length, direction.y / length) : BPoint(0, -1);
}

void LightAndMagicColorSetter::SetValuePointers(float* pointRed, float* pointGreen,
                                                float* pointBlue, float* ambientRed,
                                                float* ambientGreen, float* ambientBlue)
{
    m_point[kRed] = pointRed;
    m_point[kGreen] = pointGreen;
    m_point[kBlue] = pointBlue;
    m_ambient[kRed] = ambientRed;
    m_ambient[kGreen] = ambientGreen;
    m_ambient[kBlue] = ambientBlue;
}

int32 LightAndMagicColorSetter::ChannelAt(BPoint where, BRect frame) const
{
    for (int32 channel = 0; channel < kChannelCount; channel++) {
        BPoint centre = frame.LeftTop() + m_centres[channel];
        float dx = where.x - centre.x, dy = where.y - centre.y;
        // A radius of 0 marks a knob not yet set, which must not match even at its exact centre.
        if (m_radii[channel] > 0 && dx * dx + dy * dy <= m_radii[channel] * m_radii[channel])
            return channel;
    }
    return -1;
}

bool LightAndMagicColorSetter::IsPointOver(BPoint where)
{
    return ChannelAt(where, Frame()) >= 0;
}

void LightAndMagicColorSetter::MouseDown(BPoint where, int32 buttons, int32, int32 modifiers)
{
    if (!m_enabled || !(buttons & B_PRIMARY_MOUSE_BUTTON))
        return;
    BRect frame;
    QxBitmapView* view = ParentWithFrame(&frame);
    if (view == nullptr)
        return;
    int32 channel = ChannelAt(where, frame);
    if (channel < 0) {
        if (be_app != nullptr)
            be_app->SetCursor(B_HAND_CURSOR);
        return;
    }
    float** values = (modifiers & B_SHIFT_KEY) ? m_ambient : m_point;
    // All three are needed even for one channel, because to_hsv reads them all.
    if (values[kRed] == nullptr || values[kGreen] == nullptr || values[kBlue] == nullptr)
        return;
    if (m_mouse_form != nullptr && be_app != nullptr)
        be_app->SetCursor(m_mouse_form);
    bool together = (modifiers & B_OPTION_KEY) != 0;
    HSV hsv = to_hsv(*values[kRed], *values[kGreen], *values[kBlue]);
    float v = together ? hsv.value : *values[channel];

    // "Red light: 0.800", "Ambient: 0.400" (all three with Alt).
    static const char* const kChannelNames[] = {"Red", "Green", "Blue"};
    bool ambient = (modifiers & B_SHIFT_KEY) != 0;
    std::string name = together ? (ambient ? "Ambient" : "Light")
                                : std::string(kChannelNames[channel]) +
                                      (ambient ? " ambient" : " light");
    std::snprintf(m_text, sizeof m_text, "%s: %.3f", name.c_str(), v);
    show_drag_text(this, m_info, m_text);
    follow_knob_drag(view, where, m_units[channel], kSensitivity, [&](float change) {
        // The clamped sum is carried into the next step, so overshoot is dropped: 1.98 plus 0.05
        // stops at 2.0, and moving back lowers it at once.
        v = std::clamp(v + change, kLowerLimit, kUpperLimit);
        if (together) {
            // hsv keeps the hue and saturation from the press, so the ratios return even after the
            // drag has passed through 0.
            hsv.value = v;
            to_rgb(hsv, values[kRed], values[kGreen], values[kBlue]);
        } else {
            *values[channel] = v;
        }
        std::snprintf(m_text, sizeof m_text, "%s: %.3f", name.c_str(), v);
        show_drag_text(this, m_info, m_text);
        tell_drawer(m_probe, 0);
    });
    show_drag_text(this, m_info, "");
    tell_drawer(m_probe, 1);
    if (be_app != nullptr)
        be_app->SetCursor(B_HAND_CURSOR);
}
