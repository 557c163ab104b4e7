#pragma once

#include "RubberTool.h"

// Zoom magnifies the picture under the brush while the button is held; Shift shrinks it.
// The values, the stroke and the threads are RubberTool's.
class Zoom : public RubberTool
{
public:
    explicit Zoom(BMessage* archive);

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
};
