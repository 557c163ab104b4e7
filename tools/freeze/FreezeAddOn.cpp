// The module entry points of the Freeze add-on.

#include "Freeze.h"
#include "FreezeInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kFreezeInfo, create_tool<Freeze>};
