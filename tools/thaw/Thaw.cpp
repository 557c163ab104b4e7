// Thaw erases the freeze mask: the warp tools may move the picture there
// again.

#include "FreezeBrush.h"
#include "ToolAddOn.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How fully the brush's centre thaws the picture", 0, 100, 100},
};

const rubber_tool_description kThaw = {
    {"Thaw", "Thaw lets the warp tools move frozen parts of the picture again.",
     TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-thaw"},
    kParameters,
    1,
    false};

class Thaw : public FreezeBrush
{
public:
    explicit Thaw(BMessage* archive) : FreezeBrush(archive, kThaw, true) {}
};

} // namespace

RUBBER_TOOL_ADD_ON(Thaw, kThaw)
