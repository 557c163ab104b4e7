/*
 * Describes Freeze with a single strength parameter and hands that description to FreezeBrush,
 * which does the rest.
 */
#include "Freeze.h"

#include "FreezeInfo.h"

namespace {

const rubber_tool_parameter kParameters[] = {
    {"strength", "Strength (%)", "How firmly the brush's centre freezes the picture", 0, 100, 100},
};

const rubber_tool_description kFreeze = {kFreezeInfo, kParameters, 1, false};

} // namespace

Freeze::Freeze(BMessage* archive) : FreezeBrush(archive, kFreeze, false) {}
