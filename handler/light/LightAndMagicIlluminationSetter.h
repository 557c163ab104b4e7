#pragma once

#include <vector>

#include <clay/QxDDClay.h>

class LightAndMagicColorSetter;
class LightAndMagicIlluminationProbe;
class QxDDClayKnob;
class QxDDString;

// The clay panel of the illumination editor that carries the probe, the
// knobs, the colour setter and the info string: an elliptic slab that rises
// from its outline and from the round seats in which the probe and the knobs
// sit, visible only inside its anti-aliased outline. Moving, hiding and
// showing it takes its children along.
//
// Threads: everything runs with the host window locked (or before the
// setter is attached). Ownership: the children are borrowed (the host view
// owns every drawer).
class LightAndMagicIlluminationSetter : public QxDDClay
{
public:
    // Flags 0x78: mouse down, help text, backing bitmap, will draw. Room for
    // seatCount seats.
    LightAndMagicIlluminationSetter(BRect frame, const char* name, int32 seatCount);
    ~LightAndMagicIlluminationSetter() override;

    // Presses on the panel go no further, and do nothing.
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    // Keeps the setter, with its children, at its distance from the right edge.
    void WindowResized(float dw, float dh) override;
    void MoveTo(BPoint where, bool invalidate) override;
    void Hide() override;
    void Show() override;

    // The outline: an ellipse of semi-axes a (along x) and b about centre
    // (host coordinates).
    void SetOutline(BPoint centre, float a, float b);
    // Seat index (0 .. seatCount - 1): a disk the panel stays flat in.
    void SetSeat(int32 index, BPoint centre, float radius);
    int32 SeatCount() const { return (int32)m_seat_radii.size(); }
    BPoint SeatCentre(int32 index) const { return m_seat_centres[index]; }
    float SeatRadius(int32 index) const { return m_seat_radii[index]; }
    BPoint OutlineCentre() const { return m_centre; }

    void SetChildren(LightAndMagicIlluminationProbe* probe, QxDDString* info, QxDDClayKnob* kd,
                     QxDDClayKnob* ka, QxDDClayKnob* ks, QxDDClayKnob* exponent,
                     QxDDClayKnob* hardness, QxDDClayKnob* shadow, QxDDClayKnob* red,
                     QxDDClayKnob* green, QxDDClayKnob* blue, LightAndMagicColorSetter* colors);

    // Raises the panel to height x sqrt(distance to the nearest edge, outline
    // or seat), keeping the seats and what lies outside the outline flat;
    // masks the backing bitmap's alpha to the outline; renders and
    // invalidates.
    void PressOutSetter(float height);
    // The outline's radius in the direction of (dx, dy) from its centre.
    float OutlineRadius(float dx, float dy) const;

private:
    std::vector<QxDirectDrawer*> children() const;

    float m_a = 1;
    float m_b = 1;
    BPoint m_centre;
    std::vector<BPoint> m_seat_centres;
    std::vector<float> m_seat_radii;

    LightAndMagicIlluminationProbe* m_probe = nullptr;
    QxDDString* m_info = nullptr;
    QxDDClayKnob* m_kd = nullptr;
    QxDDClayKnob* m_ka = nullptr;
    QxDDClayKnob* m_ks = nullptr;
    QxDDClayKnob* m_exponent = nullptr;
    QxDDClayKnob* m_hardness = nullptr;
    QxDDClayKnob* m_shadow = nullptr;
    QxDDClayKnob* m_red = nullptr;
    QxDDClayKnob* m_green = nullptr;
    QxDDClayKnob* m_blue = nullptr;
    LightAndMagicColorSetter* m_colors = nullptr;
};
