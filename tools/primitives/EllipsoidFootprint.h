#pragma once

#include "CDP_EllipsoidParameters.h"

// The footprint of an ellipsoid cap, the rotated ellipse
// A·X² + B·X·Y + C·Y² <= F around the centre, shared by UpdateRectangle and
// CDP_ellipsoid so that the two agree to the bit.
struct ellipsoid_footprint
{
    float A;
    float B;
    float C;
    float F;
};

// Fills the footprint; false when it is empty or undefined: zero depth, a
// dent deeper than l3 (u <= 0), or a semi-axis that is not positive.
inline bool compute_ellipsoid_footprint(const CDP_EllipsoidParameters& p,
                                        ellipsoid_footprint* footprint)
{
    if (!(p.l1 > 0) || !(p.l2 > 0) || !(p.l3 > 0))
        return false;
    float h = p.depth >= 0 ? p.depth : p.l3 + p.depth;
    // The squared radius of the cut through the ellipsoid at height h below
    // its top, relative to the full radius.
    float u = 2 * h / p.l3 - h * h / (p.l3 * p.l3);
    if (!(u > 0))
        return false;
    float P2 = p.l1 * p.l1 * u;
    float Q2 = p.l2 * p.l2 * u;
    float c = p.cosinus;
    float s = p.sinus;
    footprint->A = c * c * Q2 + s * s * P2;
    footprint->B = 2 * c * s * (Q2 - P2);
    footprint->C = c * c * P2 + s * s * Q2;
    footprint->F = P2 * Q2;
    float D = 4 * footprint->A * footprint->C - footprint->B * footprint->B;
    // (cosinus, sinus) of length 0 leaves no ellipse.
    return D > 0;
}
