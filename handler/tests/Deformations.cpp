/*
 * Replays four fixed strokes of twirls on a matter's rubber. One envelope, one parameter block and
 * two buffers laid over the matter's own arrays serve the whole run. Each operation takes the
 * rubber as input and the rubber buffer as output, and the rectangle it returns is written back
 * before the next one starts, so the twirls build on one another.
 */
#include "Deformations.h"

#include <cmath>
#include <vector>

#include <DecayFunction.h>
#include <Matter.h>
#include <TBC2DBuffer.h>
#include <TBCEnvelopeUL.h>

#include "RDP_Parameters.h"
#include "RubberPrimitives.h"

void twirl_strokes(Matter* matter)
{
    DecayFunction profile(201);
    TBCEnvelopeUL envelope(0, true);
    envelope.SetEnvelope(profile.Samples(), profile.Length());
    envelope.SetLeft(0);
    envelope.SetRight((float)(profile.EffectiveLength() - 1));
    TBC2DBuffer rubber(8, matter->RubberBounds(), matter->GetRubber());
    TBC2DBuffer buffer(8, matter->RubberBounds(), matter->GetRubberBuffer());
    std::vector<float> scratch(2 * 410);
    void* inputs[3] = {&rubber, &envelope, scratch.data()};
    void* outputs[1] = {&buffer};
    RDP_Parameters parameters;
    parameters.distances = matter->GetDistances();

    struct Stroke
    {
        float fromX, fromY, toX, toY, angle;
    } strokes[] = {
        {60, 60, 240, 140, 0.35f},
        {250, 40, 120, 170, -0.5f},
        {10, 190, 290, 10, 0.25f},
        {150, 100, 160, 110, 1.2f},
    };
    for (const Stroke& stroke : strokes) {
        const int steps = 24;
        // Both ends count, so a stroke is 25 twirls. The first stroke advances by 7.5 across and
        // 3.33 down each time and stands at (150, 100) when i is 12.
        for (int i = 0; i <= steps; i++) {
            float t = (float)i / steps;
            float angle = stroke.angle;
            parameters.x = stroke.fromX + (stroke.toX - stroke.fromX) * t;
            parameters.y = stroke.fromY + (stroke.toY - stroke.fromY) * t;
            parameters.values = &angle;
            BRect processed = RDP_twirl(inputs, outputs, &parameters);
            matter->WriteBackAndRenderRubber(processed);
        }
    }
}
