#pragma once

// A horizontal slider for one number: a sunken track with a thumb, and right
// of it a box showing the value with "%.1f". Pressing the track moves the
// thumb's centre to the pointer and drags it while a button is held
// (polling every 20 ms); pressing the value box opens a value editor in
// which the value is typed (text that is no number leaves the value). The
// value stays within the limits (0 to 100 unless set). Every change sends a
// copy of the slider's message with the float "value" set, to the host
// view's window when the slider has no target.
//
// The five colours: the face behind the slider, the track, the thumb, the
// thumb's edge and the value's text.
//
// Threads: drawing and the setters run with the host window locked; a press
// runs on its own thread, locking the host for each change.

#include <Invoker.h>

#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BBitmap;

class QxDDValueSlider : public QxDirectDrawer, public BInvoker
{
public:
    // message (may be null) is owned by the invoker.
    QxDDValueSlider(BRect frame, const char* name, BMessage* message, QxColor face, QxColor track,
                    QxColor thumb, QxColor edge, QxColor text);
    ~QxDDValueSlider() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    float FloatValue() const { return m_value; }
    // Clamped to the limits; invalidates.
    void SetFloatValue(float value);
    void SetLimits(float minimum, float maximum);
    float Minimum() const { return m_minimum; }
    float Maximum() const { return m_maximum; }

    // Geometry, in host coordinates: the track, the value box, the thumb of
    // the current value; the value a pointer column stands for on the track.
    BRect TrackFrame() const;
    BRect ValueFrame() const;
    BRect ThumbFrame() const;
    float ValueAt(float x) const;

    // Text typed in the editor as a value: false when it is no number.
    static bool ParseValue(const char* text, float* value);

private:
    void render_value();
    void change_value(float value);

    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 100;
    QxColor m_face;
    QxColor m_track;
    QxColor m_thumb;
    QxColor m_edge;
    QxColor m_text;
    BBitmap* m_value_bitmap = nullptr;
    float m_value_width;
};
