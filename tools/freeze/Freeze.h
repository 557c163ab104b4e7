#pragma once

#include "FreezeBrush.h"

// Freeze paints the freeze mask: the rubber tools leave frozen pixels where
// they are. The brush is FreezeBrush's; the values, the stroke and the
// threads are RubberTool's.
class Freeze : public FreezeBrush
{
public:
    explicit Freeze(BMessage* archive);
};
