// The module entry points of the Zoom add-on.

#include "ToolAddOn.h"
#include "Zoom.h"
#include "ZoomInfo.h"

const tool_module kToolModule = {kZoomInfo, create_tool<Zoom>};
