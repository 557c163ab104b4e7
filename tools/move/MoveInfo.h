/*
 * Supplies the constant description that MoveAddOn.cpp puts into the Move add-on's kToolModule.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kMoveInfo = {"Move", "Move drags the picture under the brush with the pointer.",
                             TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-move"};
