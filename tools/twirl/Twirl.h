#pragma once

#include "RubberTool.h"

// Twirl turns the picture under the brush clockwise while the button is held; Shift turns it
// anticlockwise. The values, the stroke and the threads are RubberTool's.
class Twirl : public RubberTool
{
public:
    explicit Twirl(BMessage* archive);

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
};
