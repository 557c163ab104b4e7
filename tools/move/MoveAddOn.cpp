// The module entry points of the Move add-on.

#include "Move.h"
#include "MoveInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kMoveInfo, create_tool<Move>};
