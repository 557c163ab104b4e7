#pragma once

#include <host/QxDirectDrawer.h>

class LightAndMagicIlluminationProbe;
class QxDDString;

// The invisible drawer over the three colour knobs of the illumination
// editor, which edits the six light intensities: a press on the red, green
// or blue knob drags that channel's point intensity (I_p), with Shift its
// ambient intensity (I_a); with Option the three intensities of that kind
// move together, keeping their hue and saturation (and so their ratios).
// Values stay within 0 .. 2.0 and change by 0.005 a pixel along the knob's
// direction. While dragging the value shows in the info string ("%.3f") and
// the probe re-renders; on release the probe applies the values.
//
// Only the three knob disks take presses, so the probe and the knobs below
// the setter's frame stay reachable. A disabled setter ignores presses.
//
// Threads: MouseDown runs on the host's mouse-down thread and reads the
// pointer through the host view; the info string is changed with the window
// locked. The rest is used with the window locked or before attaching.
class LightAndMagicColorSetter : public QxDirectDrawer
{
public:
    enum
    {
        kRed,
        kGreen,
        kBlue,
        kChannelCount
    };

    // Flags: mouse down only (it draws nothing).
    LightAndMagicColorSetter(BRect frame, const char* name);
    ~LightAndMagicColorSetter() override;

    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    bool IsPointOver(BPoint where) override;

    // A knob's centre (host coordinates, kept relative to the frame), radius
    // and the direction (made a unit vector) in which dragging raises it.
    void SetKnob(int32 channel, BPoint centre, float radius, BPoint direction);
    // The point and ambient intensity of each channel, edited in place.
    void SetValuePointers(float* pointRed, float* pointGreen, float* pointBlue, float* ambientRed,
                          float* ambientGreen, float* ambientBlue);
    void SetProbe(LightAndMagicIlluminationProbe* probe) { m_probe = probe; }
    void SetInfoString(QxDDString* info) { m_info = info; }
    // A cursor in the 68-byte format shown while dragging.
    void SetMouseForm(const void* cursor) { m_mouse_form = cursor; }

    void Enable() { m_enabled = true; }
    void Disable() { m_enabled = false; }
    bool IsEnabled() const { return m_enabled; }

    // The channel whose knob disk holds where (host coordinates, frame as
    // given), or -1.
    int32 ChannelAt(BPoint where, BRect frame) const;

    static constexpr float kSensitivity = 0.005f;
    static constexpr float kLowerLimit = 0.0f;
    static constexpr float kUpperLimit = 2.0f;

private:
    BPoint m_centres[kChannelCount];
    float m_radii[kChannelCount] = {};
    BPoint m_units[kChannelCount];
    float* m_point[kChannelCount] = {};
    float* m_ambient[kChannelCount] = {};
    bool m_enabled = true;
    LightAndMagicIlluminationProbe* m_probe = nullptr;
    QxDDString* m_info = nullptr;
    char m_text[80] = {};
    const void* m_mouse_form = nullptr;
};
