#pragma once

#include "RubberTool.h"

// The rubber tool that pulls the rubber back towards the identity under the
// brush, partially undoing a deformation where it is dragged. It has no
// values and no editor, and keeps its own drag loop (below) rather than the
// warp tools' stroke.
//
// Called like every tool (Transformer): MouseDown on the press's own thread
// with the document's lock held; the matter, profile and canvas are
// borrowed. The profile is read afresh at every Operation, since the brush
// editor changes it in place.
class UnTovo : public RubberTool
{
public:
    explicit UnTovo(BMessage* archive);

    // The tool has no parameters: reads nothing, returns 0.
    int32 UnArchive(BMessage* archive) override;
    // While the primary button is held, applies the brush every 20 ms at the
    // previous pointer position when the pointer moved, in fast quality, then
    // renders the stroke's area once more in full quality. Presses with
    // another button, or outside the image, do nothing. Operation blends the
    // rubber towards the identity around its point.
    void MouseDown(float x, float y) override;

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
};
