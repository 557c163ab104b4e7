#pragma once

#include <clay/QxDDClay.h>

#include "buttons/ClayStyle.h"

// A clay frame around another control (the brush editor): a rim of the
// given width along the frame's edge that rises in a quarter circle from 0
// at the outer edge to the width at the inner one, with rounded outer
// corners. Inside the rim the drawer is fully transparent, so what lies
// behind shows through and takes the presses.
//
// The style works as for the tool buttons (ClayStyle, and the clay drawer's
// keys without prefix); Enable and Disable switch between its looks.
//
// Threads: as every drawer, used with the host window locked.
class QxDDClayBorder : public QxDDClay
{
public:
    // Drawer flags get 0x60 (draws, into a backing bitmap).
    QxDDClayBorder(BRect frame, const char* name, float width, int32 flags, BMessage* style);
    ~QxDDClayBorder() override;

    void Unarchive(BMessage* style);
    // The enabled look (state 1); nothing when already so.
    void Enable(bool redraw);
    // The disabled look (state 0); nothing when already so.
    void Disable(bool redraw);
    uint8 KnobState() const { return m_knob_state; }
    float BorderWidth() const { return m_width; }

private:
    void shape_clay();
    void shape_alpha();

    float m_width;
    ClayStyle m_style;
    uint8 m_knob_state = 0;
};
