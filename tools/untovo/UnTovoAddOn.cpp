/*
 * Gives access to the tool's description and creates instances from an archive.
 */
#include "ToolAddOn.h"
#include "UnTovo.h"
#include "UnTovoInfo.h"

const tool_info& this_tool_info()
{
    return kUnTovoInfo;
}

QxAddOn* new_tool(BMessage* archive)
{
    return new UnTovo(archive);
}
