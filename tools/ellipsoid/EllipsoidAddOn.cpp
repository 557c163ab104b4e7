/*
 * Hands the ellipsoid's Info keys and constructor to the shared add-on exports.
 */
#include "Ellipsoid.h"
#include "EllipsoidInfo.h"
#include "ToolAddOn.h"

const tool_info& this_tool_info()
{
    return kEllipsoidInfo;
}

QxAddOn* new_tool(BMessage* archive)
{
    return new Ellipsoid(archive);
}
