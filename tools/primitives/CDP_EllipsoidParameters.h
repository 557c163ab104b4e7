#pragma once

#include <Rect.h>
#include <SupportDefs.h>

#include "ToolExport.h"

// The parameter block of CDP_ellipsoid: the cap of an ellipsoid with
// semi-axes l1 (along (cosinus, sinus)), l2 (across it, in the image plane)
// and l3 (vertical), pressed depth deep into the clay at the centre. A
// positive depth presses out a bump, a negative one a dent.
//
// The tool sets the centre to the mouse point, stores UpdateRectangle() in
// rectangle and then calls CDP_ellipsoid.
class TOOL_EXPORT CDP_EllipsoidParameters
{
public:
    // Only rectangle is set, to (0, 0, -1, -1).
    CDP_EllipsoidParameters() : rectangle(0, 0, -1, -1) {}

    // The bounding rectangle of the footprint (the part of the image plane
    // where the cap lies above the clay surface), grown by one cell on every
    // side. A footprint that is empty (zero depth, a dent deeper than l3, or
    // a semi-axis that is not positive) gives the one-cell box around the
    // centre instead of the formula's undefined values.
    BRect UpdateRectangle() const;

    float centre_x;
    float centre_y;
    BRect rectangle;
    float l1;
    float l2;
    float l3;
    float depth;
    float cosinus;
    float sinus;
    // 0 adds the shape to the clay, 1 keeps the higher (bump) or lower
    // (dent) of the two.
    int32 writing_mode;
};
