/*
 * Turns the picture by elapsed time: each dab's angle is proportional to the seconds it covers,
 * and RDP_twirl applies it around the dab's position.
 */
#include "Twirl.h"

#include <algorithm>
#include <cmath>

#include "RubberPrimitives.h"
#include "TwirlInfo.h"

namespace {

// The order matters: StageDab reads the rate by its index, as Value(1).
const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How much of the turning rate applies", 0, 100, 100},
    {"rate", "Rate (degrees per second)", "How fast the picture turns at the brush centre", 5, 720,
     180},
};

const rubber_tool_description kTwirl = {kTwirlInfo, kParameters, 2, true};

} // namespace

Twirl::Twirl(BMessage* archive) : RubberTool(archive, kTwirl) {}

BRect Twirl::StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                      RDP_Parameters* parameters)
{
    // A positive angle turns clockwise on the screen (y grows downwards).
    float angle = Strength() / 100 * Value(1) * (float)(M_PI / 180) * dab.seconds;
    if (dab.reverse)
        angle = -angle;
    // Strength 50, rate 180 and 0.1 seconds give 9 degrees, about 0.157 radians.
    float values[1] = {angle};
    parameters->x = dab.x;
    parameters->y = dab.y;
    parameters->values = values;
    return RDP_twirl(inputs, outputs, parameters);
}
