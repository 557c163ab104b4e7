#pragma once

#include "RubberTool.h"

// Move drags the picture under the brush with the pointer.
// The values, the stroke and the threads are RubberTool's.
class Move : public RubberTool
{
public:
    explicit Move(BMessage* archive);

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
};
