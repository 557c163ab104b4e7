#pragma once

#include "RubberTool.h"

// Smooth evens out the deformation under the brush.
// The values, the stroke and the threads are RubberTool's.
class Smooth : public RubberTool
{
public:
    explicit Smooth(BMessage* archive);

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
    // The box RDP_smooth averages over grows with the brush.
    int32 ScratchFloats(int32 tableRadius) const override;
};
