#pragma once

#include <SupportDefs.h>

// What the Ellipsoid editor and its previews see of the tool: the three
// semi-axes, the depth, the footprint's turn and the writing mode. The tool
// implements it; the editor parts include this instead of the tool, so the
// tool and its editor do not include each other. Contracts as in
// Ellipsoid.h.
class EllipsoidShape
{
public:
    virtual int32 SetParameters(float l1, float l2, float l3, float depth, float cosinus,
                                float sinus, int32 writingMode) = 0;
    virtual float GetL1() const = 0;
    virtual float GetL2() const = 0;
    virtual float GetL3() const = 0;
    virtual float GetDepth() const = 0;
    virtual float GetCosinus() const = 0;
    virtual float GetSinus() const = 0;
    virtual int32 GetWritingMode() const = 0;
    virtual void SetWritingMode(int32 mode) = 0;

protected:
    ~EllipsoidShape() = default;
};
