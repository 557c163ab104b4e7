/*
 * Zoom's descriptive record; being const, each source file including it gets its own copy.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kZoomInfo = {
    "Zoom",
    "Zoom magnifies the picture under the brush while the button is held; Shift shrinks it.",
    TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-zoom"};
