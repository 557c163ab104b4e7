#include "Move.h"

#include <algorithm>
#include <cmath>

#include "MoveInfo.h"
#include "RubberPrimitives.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How closely the picture follows the pointer", 0, 100, 100},
};

const rubber_tool_description kMove = {kMoveInfo, kParameters, 1, false};

} // namespace

Move::Move(BMessage* archive) : RubberTool(archive, kMove) {}

BRect Move::StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                     RDP_Parameters* parameters)
{
    if (dab.x == dab.fromX && dab.y == dab.fromY)
        return BRect(0, 0, 0, 0);
    // Centred where the pointer went: each cell there takes the content from
    // where the pointer came from.
    const float share = Strength() / 100;
    float values[2] = {(dab.fromX - dab.x) * share, (dab.fromY - dab.y) * share};
    parameters->x = dab.x;
    parameters->y = dab.y;
    parameters->values = values;
    return RDP_move(inputs, outputs, parameters);
}
