/*
 * Bounds the tilted footprint ellipse A·x² + B·x·y + C·y² <= F with an upright box.
 */
#include "CDP_EllipsoidParameters.h"

#include <cmath>

#include "EllipsoidFootprint.h"

BRect CDP_EllipsoidParameters::UpdateRectangle() const
{
    ellipsoid_footprint footprint;
    float halfWidth = 0;
    float halfHeight = 0;
    if (compute_ellipsoid_footprint(*this, &footprint)) {
        // The ellipse's extreme x and y: A = 1, B = 0, C = 4, F = 4 give D = 16, half width 2 and
        // half height 1.
        float D = 4 * footprint.A * footprint.C - footprint.B * footprint.B;
        halfWidth = 2 * std::sqrt(footprint.C * footprint.F / D);
        halfHeight = 2 * std::sqrt(footprint.A * footprint.F / D);
    }
    return BRect(centre_x - halfWidth - 1, centre_y - halfHeight - 1, centre_x + halfWidth + 1,
                 centre_y + halfHeight + 1);
}
