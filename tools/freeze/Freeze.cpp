// Freeze paints the freeze mask: the rubber tools leave frozen pixels where
// they are.

#include "FreezeBrush.h"
#include "ToolAddOn.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How firmly the brush's centre freezes the picture", 0, 100, 100},
};

const rubber_tool_description kFreeze = {
    {"Freeze", "Freeze protects the picture under the brush from the warp tools.",
     TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-freeze"},
    kParameters,
    1,
    false};

class Freeze : public FreezeBrush
{
public:
    explicit Freeze(BMessage* archive) : FreezeBrush(archive, kFreeze, false) {}
};

} // namespace

RUBBER_TOOL_ADD_ON(Freeze, kFreeze)
