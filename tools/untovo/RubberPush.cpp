#include "RubberPrimitives.h"

#include "RubberCapsule.h"

BRect RDP_push(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    float m = 0;
    const int32 R = rdp_stroke_radius(p, inputs, &m);
    if (R < 0 || !std::isfinite(p->values[2]))
        return rdp_nothing((const TBC2DBuffer*)outputs[0]);
    const float vx = p->values[0];
    const float vy = p->values[1];

    // Left of the direction of travel on the screen (y grows downwards):
    // (uy, -ux), scaled by the amount and the stroke's length. Longer than
    // the brush it would tear the picture, as in RDP_move.
    const float longest = (float)R / 1.1f;
    const float shift = std::clamp(p->values[2] * m, -longest, longest);
    return rdp_shift_capsule(inputs, outputs, p, R, m, shift * (vy / m), -shift * (vx / m));
}
