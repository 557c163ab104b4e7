/*
 * Turns each dab of a stroke into one RDP_push call, passing the step since the previous point and
 * a signed strength. RubberTool gets back the rectangle.
 */
#include "Push.h"

#include <algorithm>
#include <cmath>

#include "PushInfo.h"
#include "RubberPrimitives.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How far the picture moves sideways for each pixel of the stroke",
     0, 100, 50},
};

const rubber_tool_description kPush = {kPushInfo, kParameters, 1, false};

} // namespace

Push::Push(BMessage* archive) : RubberTool(archive, kPush) {}

BRect Push::StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                     RDP_Parameters* parameters)
{
    if (dab.x == dab.fromX && dab.y == dab.fromY)
        return BRect(0, 0, 0, 0);
    const float amount = Strength() / 100;
    float values[3] = {dab.x - dab.fromX, dab.y - dab.fromY, dab.reverse ? -amount : amount};
    parameters->x = dab.fromX;
    parameters->y = dab.fromY;
    // The array is a local, so the pointer is good only until this method returns. Strength 50
    // gives 0.5, reversed -0.5.
    parameters->values = values;
    return RDP_push(inputs, outputs, parameters);
}
