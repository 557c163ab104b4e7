/*
 * Gives the tool's description and the add-on's module entry the same details.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kFreezeInfo = {"Freeze",
                               "Freeze protects the picture under the brush from the warp tools.",
                               TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-freeze"};
