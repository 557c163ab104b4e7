#pragma once

#include "RubberTool.h"

// Translate pushes the picture along the stroke.
// The values, the stroke and the threads are RubberTool's.
class Translate : public RubberTool
{
public:
    explicit Translate(BMessage* archive);

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
};
