/*
 * Supplies FreezeBrush with its description and a single strength parameter that runs from 0 to
 * 100 and starts at 100.
 */
#include "Thaw.h"

#include "ThawInfo.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How fully the brush's centre thaws the picture", 0, 100, 100},
};

const rubber_tool_description kThaw = {kThawInfo, kParameters, 1, false};

} // namespace

Thaw::Thaw(BMessage* archive) : FreezeBrush(archive, kThaw, true) {}
