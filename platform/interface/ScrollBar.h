#pragma once

#include <View.h>

// A bar that scrolls its target view: ValueChanged() scrolls the target to
// the value (the target's bounds' left or top). When the target scrolls by
// itself, its bars follow.
class BScrollBar : public BView
{
public:
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    virtual ~BScrollBar();

    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void MouseUp(BPoint where);
    virtual void ValueChanged(float newValue);

    void SetValue(float value);
    float Value() const { return m_value; }
    void SetProportion(float proportion);
    float Proportion() const { return m_proportion; }
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    void SetSteps(float smallStep, float largeStep);
    void GetSteps(float* smallStep, float* largeStep) const;
    void SetTarget(BView* target);
    BView* Target() const { return m_target; }
    orientation Orientation() const { return m_orientation; }

    // Private to the layer: follows the target without scrolling it back.
    void FollowTarget(float value);

private:
    BRect thumb_rect() const;

    BView* m_target;
    float m_min, m_max, m_value = 0;
    float m_proportion = 0;
    float m_small_step = 1, m_large_step = 10;
    orientation m_orientation;
    bool m_dragging = false;
    float m_drag_offset = 0;
};
