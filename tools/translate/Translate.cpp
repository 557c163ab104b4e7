/*
 * Turns each dab of a stroke into one RDP_translate call, with the step since the dab's starting
 * point as the push vector.
 */
#include "Translate.h"

#include <algorithm>
#include <cmath>

#include "RubberPrimitives.h"
#include "TranslateInfo.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How far the picture moves along the stroke", 0, 100, 100},
};

const rubber_tool_description kTranslate = {kTranslateInfo, kParameters, 1, false};

} // namespace

Translate::Translate(BMessage* archive) : RubberTool(archive, kTranslate) {}

BRect Translate::StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                          RDP_Parameters* parameters)
{
    // A dab that has not moved gives no direction to push in, so the primitive is skipped.
    if (dab.x == dab.fromX && dab.y == dab.fromY)
        return BRect(0, 0, 0, 0);
    // The content follows a fifth of the stroke at full strength; the limit
    // takes the strength off that.
    const float vx = dab.x - dab.fromX;
    const float vy = dab.y - dab.fromY;
    // At strength 50 a step of (3, 4) has length 5 and gives {3, 4, 2.5}.
    float values[3] = {vx, vy, Strength() / 100 * std::hypot(vx, vy)};
    // The brush is centred where the step begins, not where it ends.
    parameters->x = dab.fromX;
    parameters->y = dab.fromY;
    parameters->values = values;
    return RDP_translate(inputs, outputs, parameters);
}
