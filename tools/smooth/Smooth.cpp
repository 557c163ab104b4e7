/*
 * Turns a dab that has moved into a call of RDP_smooth, passing the strength as a fraction and a
 * reach derived from the brush; ScratchFloats sizes the working memory by the same reach rule.
 */
#include "Smooth.h"

#include <algorithm>
#include <cmath>

#include "RubberPrimitives.h"
#include "SmoothInfo.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)",
     "How far each dab moves the deformation towards the mean around it", 0, 100, 50},
};

const rubber_tool_description kSmooth = {kSmoothInfo, kParameters, 1, false};

// The half side of the box the mean is taken over: a sixth of the brush.
int32 smooth_reach(int32 radius)
{
    // Integer division: radius 40 gives 6, and a radius under 6 would give 0 without the lower
    // bound.
    return std::max<int32>(1, radius / 6);
}

} // namespace

Smooth::Smooth(BMessage* archive) : RubberTool(archive, kSmooth) {}

BRect Smooth::StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                       RDP_Parameters* parameters)
{
    if (dab.x == dab.fromX && dab.y == dab.fromY)
        return BRect(0, 0, 0, 0);
    // Lives on the stack, so parameters->values is good only until this method returns.
    float values[2] = {Strength() / 100, (float)smooth_reach(BrushRadius())};
    parameters->x = dab.x;
    parameters->y = dab.y;
    parameters->values = values;
    return RDP_smooth(inputs, outputs, parameters);
}

int32 Smooth::ScratchFloats(int32 tableRadius) const
{
    return rdp_smooth_scratch_floats(tableRadius, smooth_reach(tableRadius));
}
