/*
 * Holds Translate's identity, shared by its tool description and module entry.
 */
#pragma once

#include <Transformer.h>

#include "ToolInfo.h"

const tool_info kTranslateInfo = {"Translate", "Translate pushes the picture along the stroke.",
                                  TRANSFORMER_RUBBER_TOOL, true, "x-plek-tovo-translate"};
