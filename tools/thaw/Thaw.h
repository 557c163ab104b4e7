#pragma once

#include "FreezeBrush.h"

// Thaw erases the freeze mask: the warp tools may move the picture there
// again. The brush is FreezeBrush's; the values, the stroke and the
// threads are RubberTool's.
class Thaw : public FreezeBrush
{
public:
    explicit Thaw(BMessage* archive);
};
