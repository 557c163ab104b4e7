#pragma once

#include <string>

#include <clay/Illumination.h>
#include <color/QxColor.h>

class BMessage;
class QxDDClay;

// The look of a clay control of the handler (tool buttons, the clay border)
// when enabled and when disabled, as read from a style message: the
// illumination and material keys with the prefixes "enabled_" and
// "disabled_", and int32 "enabled_red", "enabled_green", "enabled_blue",
// "disabled_red", "disabled_green", "disabled_blue" (alpha 255). The style
// may also carry the knob values "u_x", "u_y", "sensitivity",
// "f_lower_limit", "f_upper_limit" (floats), "i_lower_limit",
// "i_upper_limit" (int32) and "info_prefix", "info_suffix" (strings), which
// are kept and not used. Reading a style keeps every value whose key is
// missing.
struct ClayStyle
{
    // Starts from the given lighting and colour for both looks.
    ClayStyle(const illumination_t& illumination, const material_t& material, QxColor color);
    // Starts from the clay control's own lighting and colour for both looks.
    static ClayStyle Of(const QxDDClay& clay);

    void Read(BMessage* style);

    illumination_t enabled_illumination;
    illumination_t disabled_illumination;
    material_t enabled_material;
    material_t disabled_material;
    QxColor enabled_color;
    QxColor disabled_color;
    float u_x = 0;
    float u_y = 0;
    float sensitivity = 0;
    float f_lower_limit = 0;
    float f_upper_limit = 0;
    float i_lower_limit = 0;
    float i_upper_limit = 0;
    std::string info_prefix;
    std::string info_suffix;
};
