#include "RubberPrimitives.h"

#include "RubberCapsule.h"

BRect RDP_push(void** inputs, void** outputs, void* parameter)
{
    const RDP_Parameters* p = (const RDP_Parameters*)parameter;
    const TBC2DBuffer* rubber = (const TBC2DBuffer*)inputs[0];
    const TBCEnvelopeUL* envelope = (const TBCEnvelopeUL*)inputs[1];
    float* table = (float*)inputs[2];
    const TBC2DBuffer* buffer = (const TBC2DBuffer*)outputs[0];

    float m = 0;
    const int32 R = rdp_stroke_radius(p, envelope, table, &m);
    if (R < 0 || !std::isfinite(p->values[2]))
        return rdp_nothing(buffer);
    const float vx = p->values[0];
    const float vy = p->values[1];

    // Left of the direction of travel on the screen (y grows downwards):
    // (uy, -ux), scaled by the amount and the stroke's length. Longer than
    // the brush it would tear the picture, as in RDP_move.
    float shift = p->values[2] * m;
    const float longest = (float)R / 1.1f;
    if (shift > longest)
        shift = longest;
    else if (shift < -longest)
        shift = -longest;
    const float dx = shift * (vy / m);
    const float dy = -shift * (vx / m);
    const float* e = envelope->Envelope();
    for (int32 k = 0; k <= R; k++) {
        table[2 * k] = dx * e[k];
        table[2 * k + 1] = dy * e[k];
    }
    return rdp_walk_capsule(p, buffer, R, vx, vy, m, [=](float x, float y, int32 k) {
        return rdp_sample_rubber(rubber, x - table[2 * k], y - table[2 * k + 1]);
    });
}
