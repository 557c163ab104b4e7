/*
 * Describes the tool as a clay tool; each including source gets its own copy.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kEllipsoidInfo = {"Ellipsoid",
                                  "Ellipsoid lets you edit and press in/out an ellipsoid.",
                                  TRANSFORMER_CLAY_TOOL, true, "x-plek-tovo-ellipsoid"};
