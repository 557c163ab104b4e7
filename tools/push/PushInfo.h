/*
 * Holds the constant record that names and describes the Push tool.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kPushInfo = {
    "Push", "Push moves the picture to the left of the stroke; Shift moves it to the right.",
    TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-push"};
