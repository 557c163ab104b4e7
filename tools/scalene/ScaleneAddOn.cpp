/*
 * Supplies the add-on's information record and creates its tool, passing the archive on.
 */
#include "Scalene.h"
#include "ScaleneInfo.h"
#include "ToolAddOn.h"

const tool_info& this_tool_info()
{
    return kScaleneInfo;
}

QxAddOn* new_tool(BMessage* archive)
{
    return new Scalene(archive);
}
