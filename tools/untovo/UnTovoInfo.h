/*
 * Describes the tool; each source file including this gets its own copy.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kUnTovoInfo = {"UnTovo", "UnTovo lets you (partially) undo changes to rubber.",
                               TRANSFORMER_RUBBER_TOOL, false, nullptr};
