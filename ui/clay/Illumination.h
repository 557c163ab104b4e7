#pragma once

#include <SupportDefs.h>

// The two plain records in which lighting travels between the deformation
// core, the UI engine's clay drawers and the editors. Their message form is in
// IlluminationMessages.h.

// Light direction (a unit vector in the direction the light travels; z < 0
// falls onto the relief), directional and ambient intensity per channel, the
// width of the shadow's soft edge in degrees and the light left in full
// shadow (0 to 1). Setters treat a negative value as "leave unchanged" and a
// direction of (0, 0, 0) as "keep the direction".
struct illumination_t
{
    float light_x;
    float light_y;
    float light_z;
    float I_p_r;
    float I_p_g;
    float I_p_b;
    float I_a_r;
    float I_a_g;
    float I_a_b;
    float hardness;
    float shadow_intensity;
};

// Ambient, diffuse and specular reflection coefficients and the specular
// exponent.
struct material_t
{
    float k_a;
    float k_d;
    float k_s;
    int32 exponent;
};
