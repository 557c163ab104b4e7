#include "Zoom.h"

#include <algorithm>
#include <cmath>

#include "RubberPrimitives.h"
#include "ZoomInfo.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How much of the zooming rate applies", 0, 100, 100},
    {"rate", "Rate (% per second)", "How fast the brush centre grows", 5, 400, 60},
};

const rubber_tool_description kZoom = {kZoomInfo, kParameters, 2, true};

} // namespace

Zoom::Zoom(BMessage* archive) : RubberTool(archive, kZoom) {}

BRect Zoom::StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                     RDP_Parameters* parameters)
{
    // A factor below 1 takes each cell's content from nearer the centre:
    // it magnifies. Shift's factor is the exact inverse, so a bloat and a
    // pucker of the same length cancel at the centre.
    const float growth = 1 + Strength() / 100 * Value(1) / 100;
    const float exponent = dab.reverse ? dab.seconds : -dab.seconds;
    float values[1] = {std::pow(growth, exponent)};
    parameters->x = dab.x;
    parameters->y = dab.y;
    parameters->values = values;
    return RDP_zoom(inputs, outputs, parameters);
}
