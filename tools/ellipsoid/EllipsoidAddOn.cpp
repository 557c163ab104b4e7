// The module entry points of the Ellipsoid add-on.

#include "Ellipsoid.h"
#include "EllipsoidInfo.h"
#include "ToolAddOn.h"

const tool_module kToolModule = {kEllipsoidInfo, create_tool<Ellipsoid>};
