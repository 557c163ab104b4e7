// The module entry points of the Scalene add-on.

#include "Scalene.h"
#include "ScaleneInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kScaleneInfo, create_tool<Scalene>};
