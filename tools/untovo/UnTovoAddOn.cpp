// The module entry points of the UnTovo add-on.

#include "UnTovo.h"
#include "UnTovoInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kUnTovoInfo, create_tool<UnTovo>};
