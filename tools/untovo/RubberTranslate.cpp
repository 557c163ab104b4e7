#include "RubberPrimitives.h"

#include "RubberCapsule.h"

BRect RDP_translate(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    float* table = (float*)inputs[2];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    float m = 0;
    const int32 R = rdp_stroke_radius(p, envelope, table, &m);
    if (R < 0)
        return rdp_nothing(buffer);
    const float vx = p->values[0];
    const float vy = p->values[1];
    float limit = p->values[2];

    // The content moves by a fifth of the stroke, the stroke taken no
    // longer than the limit; this keeps the displacement continuous in the
    // limit.
    if (!(limit >= 0))
        limit = 0;
    float dx, dy;
    if (limit < m) {
        dx = 0.2f * limit * (vx / m);
        dy = 0.2f * limit * (vy / m);
    } else {
        dx = 0.2f * vx;
        dy = 0.2f * vy;
    }
    const float* e = envelope->Envelope();
    for (int32 k = 0; k <= R; k++) {
        table[2 * k] = dx * e[k];
        table[2 * k + 1] = dy * e[k];
    }
    return rdp_walk_capsule(p, buffer, R, vx, vy, m, [=](float x, float y, int32 k) {
        return rdp_sample_rubber(rubber, x - table[2 * k], y - table[2 * k + 1]);
    });
}
