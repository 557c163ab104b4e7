#include "RubberPrimitives.h"

#include "RubberCapsule.h"

BRect RDP_translate(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    float m = 0;
    const int32 R = rdp_stroke_radius(p, inputs, &m);
    if (R < 0)
        return rdp_nothing((const TBC2DBuffer*)outputs[0]);
    const float vx = p->values[0];
    const float vy = p->values[1];
    float limit = p->values[2];

    // The content moves by a fifth of the stroke, the stroke taken no
    // longer than the limit; this keeps the displacement continuous in the
    // limit.
    if (!(limit >= 0))
        limit = 0;
    if (limit < m)
        return rdp_shift_capsule(inputs, outputs, p, R, m, 0.2f * limit * (vx / m),
                                 0.2f * limit * (vy / m));
    return rdp_shift_capsule(inputs, outputs, p, R, m, 0.2f * vx, 0.2f * vy);
}
