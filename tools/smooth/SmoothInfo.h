/*
 * Holds Smooth's identity; being const, it is separate in each including source.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kSmoothInfo = {"Smooth", "Smooth evens out the deformation under the brush.",
                               TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-smooth"};
