#pragma once

#include <Rect.h>

#include "ToolExport.h"

class IMP_Distances;

// The parameter record of the rubber deformation primitives: the brush
// centre, the primitive's own values and the distance table through which
// each cell's integer distance from the centre is looked up. Nothing is
// owned.
class TOOL_EXPORT RDP_Parameters
{
public:
    // rectangle (0, 0, -1, -1), centre (0, 0), no values, no table.
    RDP_Parameters();

    // Not read by the primitives.
    BRect rectangle;
    // The brush centre in rubber (image) coordinates.
    float x;
    float y;
    // The primitive's values (see RubberPrimitives.h); null for
    // RDP_blend_to_id.
    float* values;
    IMP_Distances* distances;
};
