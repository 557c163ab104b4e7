#pragma once

#include <Message.h>
#include <Point.h>
#include <Rect.h>

#include <color/QxColor.h>

class LightAndMagicIlluminationSetter;
class QxBitmapView;
class TovoDocument;

// Builds the illumination editor into host at frame's left-top S: the
// "illumination setter" panel (159 x 139), then the "illumination probe",
// the exponent, k_s, k_a and k_d knobs, the blue, green and red knobs, the
// "color setter" over the colour knobs, the hardness and shadow_intensity
// knobs, and "info_str" (which shows the value being edited) on top, in this
// order. The probe applies its values to
// the document's matter (the document may be null until there is one; it
// must outlive the host's drawers). The editor starts showing shading and
// shadows (the probe's layer state 6), which is applied at once. Returns the
// setter, which the caller hides until a clay tool is chosen.
//
// Call it with the host's window locked, or before the host is attached.
LightAndMagicIlluminationSetter* SetupLightEditor(QxBitmapView* host, BRect frame,
                                                  TovoDocument* document);

// The style message of a knob of the illumination editor: lighting (under no
// prefix and "enabled_", and with a dimmer light under "disabled_"),
// material, layers, the enabled and disabled colours, the direction u that
// raises the value (made a unit vector), the sensitivity and the limits
// ("i_..._limit" for an int32 knob, "f_..._limit" otherwise).
BMessage light_editor_knob_style(QxColor enabled, QxColor disabled, BPoint direction,
                                 float sensitivity, bool int32Value, float lower, float upper);
