/*
 * Holds Twirl's name and help text in one record, used by both the tool description and module
 * entry.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kTwirlInfo = {"Twirl",
                              "Twirl turns the picture under the brush clockwise while "
                              "the button is held; Shift turns it anticlockwise.",
                              TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-twirl"};
