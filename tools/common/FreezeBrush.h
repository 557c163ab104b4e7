#pragma once

#include "RubberTool.h"

// Freeze and Thaw: paint the matter's freeze mask with the brush profile
// instead of moving the rubber. A dab raises (Freeze) or lowers (Thaw) every
// pixel of the disc to the level strength · envelope(distance) (Thaw: to
// 1 - that), never the other way, so dabs laid over one another along a
// stroke do not pile up. The mask is allocated at the first Freeze dab; a
// Thaw on a matter without one does nothing. The stroke loop, the values
// and the threads are RubberTool's.
class FreezeBrush : public RubberTool
{
public:
    FreezeBrush(BMessage* archive, const rubber_tool_description& description, bool thaw);

protected:
    BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                   RDP_Parameters* parameters) override;
    // The mask was painted in place: only the area is drawn again.
    BRect CommitDab(BRect processed) override;

private:
    const bool m_thaw;
};
