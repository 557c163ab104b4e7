// The module entry points of the Push add-on.

#include "Push.h"
#include "PushInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kPushInfo, create_tool<Push>};
