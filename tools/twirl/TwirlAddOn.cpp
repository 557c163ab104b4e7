// The module entry points of the Twirl add-on.

#include "ToolAddOn.h"
#include "Twirl.h"
#include "TwirlInfo.h"

const tool_module kToolModule = {kTwirlInfo, create_tool<Twirl>};
