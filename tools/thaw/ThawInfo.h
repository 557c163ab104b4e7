/*
 * Describes Thaw once for both the brush and its module entry, so the two agree.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kThawInfo = {"Thaw",
                             "Thaw lets the warp tools move frozen parts of the picture again.",
                             TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-thaw"};
