/*
 * Defines the record describing the tool; being const at namespace scope, it is separate in each
 * source file that includes it.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kScaleneInfo = {"Scalene", "Scalene.", TRANSFORMER_CLAY_TOOL, true,
                                "x-plek-tovo-scalene"};
