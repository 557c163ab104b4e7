/*
 * Replays fixed brush strokes on a Matter's rubber, so that tests have a repeatable deformation to
 * work with. twirl_strokes feeds a table of strokes to rubber_stroke, which lets a primitive read
 * the current rubber and write into the rubber buffer, then commits the rectangle it reports
 * before the next operation. That order matters: each operation deforms what the last one left.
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

void rubber_stroke(Matter* matter, RubberStroke kind, float fromX, float fromY, float toX,
                   float toY, float value)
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

    const int steps = 24;
    const float length = std::hypot(toX - fromX, toY - fromY);
    for (int i = 0; i <= steps; i++) {
        float t = (float)i / steps;
        float values[2] = {value, 0};
        // A move takes a vector, the stroke's direction scaled to value: from (0, 0) to (30, 40)
        // with value 2 the length is 50 and the vector (1.2, 1.6). A stroke of no length would
        // divide by zero, so it keeps (value, 0).
        if (kind == RubberStroke::move && length > 0) {
            values[0] = value * (toX - fromX) / length;
            values[1] = value * (toY - fromY) / length;
        }
        parameters.x = fromX + (toX - fromX) * t;
        parameters.y = fromY + (toY - fromY) * t;
        // values is a new array on each pass, so the pointer must be set again before the call.
        parameters.values = values;
        BRect processed;
        switch (kind) {
        case RubberStroke::twirl:
            processed = RDP_twirl(inputs, outputs, &parameters);
            break;
        case RubberStroke::zoom:
            processed = RDP_zoom(inputs, outputs, &parameters);
            break;
        case RubberStroke::move:
            processed = RDP_move(inputs, outputs, &parameters);
            break;
        }
        matter->WriteBackAndRenderRubber(processed);
    }
}

void twirl_strokes(Matter* matter)
{
    struct Stroke
    {
        float fromX, fromY, toX, toY, angle;
    } strokes[] = {
        {60, 60, 240, 140, 0.35f},
        {250, 40, 120, 170, -0.5f},
        {10, 190, 290, 10, 0.25f},
        {150, 100, 160, 110, 1.2f},
    };
    for (const Stroke& stroke : strokes)
        rubber_stroke(matter, RubberStroke::twirl, stroke.fromX, stroke.fromY, stroke.toX,
                      stroke.toY, stroke.angle);
}
