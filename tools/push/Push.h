#pragma once

#include "RubberTool.h"

// Push moves the picture to the left of the stroke; Shift moves it to the right.
// The values, the stroke and the threads are RubberTool's.
class Push : public RubberTool
{
public:
    explicit Push(BMessage* archive);

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
};
