#pragma once

// A round clay knob that edits one number by dragging: a press on the disk
// with the primary button follows the pointer every 20 ms and changes the
// value by the movement along the knob's direction (u_x, u_y) times the
// sensitivity, clamped to the limits. Each change is written through the
// shared value pointer and told to the target drawer with a message without
// fields (what 0 float changed, 2 int32 changed; 1 and 3 when the drag ends).
//
// An int32 knob keeps the exact sum of the changes as a float and shows its
// truncation, so a slow drag moves the value the same way up and down.
//
// Threads: MouseDown runs on the host's mouse-down thread; it reads the
// pointer through the host view and calls the target's MessageArrived on
// that thread. The rest is used with the host window locked.
//
// Defaults where no archive says otherwise: dragging up raises the value
// (u = (0, -1)), sensitivity 0.005, float limits 0..1, int32 limits 0..100;
// the enabled and disabled looks are the clay's lighting and colour.

#include <cstddef>

#include "clay/QxDDClay.h"

class QxDDString;

enum : uint32
{
    QX_KNOB_FLOAT_VALUE = 0,
    QX_KNOB_INT32_VALUE = 1,
};

class QxDDClayKnob : public QxDDClay
{
public:
    // The frame is the disk's box grown by one pixel; only the disk is
    // visible and takes presses.
    QxDDClayKnob(BPoint centre, float radius, const char* name, int32 flags,
                 BMessage* archive = nullptr);
    ~QxDDClayKnob() override;

    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    // The clay's keys, then "value_type"; the lighting keys with the
    // prefixes "enabled_" and "disabled_"; "enabled_red" ... "disabled_blue"
    // (int32); "u_x", "u_y", "sensitivity", "f_lower_limit", "f_upper_limit"
    // (float); "i_lower_limit", "i_upper_limit" (int32); "info_prefix",
    // "info_suffix" (strings). Missing keys leave the member unchanged.
    void Unarchive(BMessage* archive);

    // Switch between the enabled and disabled looks when the state changes.
    void Enable(bool render);
    void Disable(bool render);
    int32 KnobState() const { return m_knob_state; }

    void SetValueType(uint32 type) { m_value_type = type; }
    void SetValuePointerFloat(float* value) { m_float_value = value; }
    void SetValuePointerInt32(int32* value) { m_int32_value = value; }
    void SetInfoString(QxDDString* info) { m_info_string = info; }
    void SetTargetSetable(QxDirectDrawer* target) { m_target = target; }
    // A cursor in the 68-byte format, shown while the knob is pressed.
    void SetMouseForm(const void* cursor) { m_mouse_form = cursor; }

    // What the info string shows: prefix, value and suffix during a drag,
    // empty otherwise.
    const char* InfoText() const { return m_text; }

private:
    void show_value();
    void show_text(const char* text);

    uint32 m_value_type = QX_KNOB_FLOAT_VALUE;
    int32 m_knob_state = 1;
    float* m_float_value = nullptr;
    int32* m_int32_value = nullptr;
    illumination_t m_enabled_illumination;
    illumination_t m_disabled_illumination;
    material_t m_enabled_material;
    material_t m_disabled_material;
    QxColor m_enabled_color;
    QxColor m_disabled_color;
    float m_u_x = 0;
    float m_u_y = -1;
    float m_sensitivity = 0.005f;
    float m_f_lower_limit = 0;
    float m_f_upper_limit = 1;
    float m_i_lower_limit = 0;
    float m_i_upper_limit = 100;
    char* m_info_prefix = nullptr;
    char* m_info_suffix = nullptr;
    char* m_text = nullptr;
    size_t m_text_size = 0;
    QxDDString* m_info_string = nullptr;
    BPoint m_knob_centre;
    float m_radius;
    QxDirectDrawer* m_target = nullptr;
    const void* m_mouse_form = nullptr;
};
