// The module entry points of the Thaw add-on.

#include "Thaw.h"
#include "ThawInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kThawInfo, create_tool<Thaw>};
