// The module entry points of the Smooth add-on.

#include "Smooth.h"
#include "SmoothInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kSmoothInfo, create_tool<Smooth>};
