#pragma once

#include <SupportDefs.h>

// The ellipsoid as the tool stamps it: the semi-axes l1 (along (cosinus,
// sinus)), l2 and l3, and the depth (what holds for them: Ellipsoid.h).
struct ellipsoid_shape
{
    float l1, l2, l3;
    float depth;
    float cosinus, sinus;
};

// What the Ellipsoid editor and its previews see of the tool: its shape and
// its writing mode, as copies. The tool implements it; the editor parts
// include this instead of the tool, so the tool and its editor do not
// include each other.
//
// The readers may be called on any thread. The hand-overs take the
// document's lock, under which a stroke reads the shape: call them with no
// window locked. Contracts as in Ellipsoid.h.
class EllipsoidShape
{
public:
    virtual ellipsoid_shape CopyShape() const = 0;
    // -1, changing nothing, when the shape is not one the tool keeps;
    // otherwise the tool's shape from now on (the depth brought within its
    // bounds), and 0.
    virtual int32 HandOverShape(const ellipsoid_shape& shape) = 0;
    virtual int32 GetWritingMode() const = 0;
    virtual void SetWritingMode(int32 mode) = 0;

protected:
    ~EllipsoidShape() = default;
};
