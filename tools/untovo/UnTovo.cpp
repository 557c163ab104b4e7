#include "UnTovo.h"

#include "RubberPrimitives.h"
#include "UnTovoInfo.h"

namespace {

const rubber_tool_description kUnTovo = {kUnTovoInfo, nullptr, 0, false};

} // namespace

UnTovo::UnTovo(BMessage* archive) : RubberTool(archive, kUnTovo) {}

int32 UnTovo::UnArchive(BMessage* /*archive*/)
{
    return 0;
}

BRect UnTovo::StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                       RDP_Parameters* parameters)
{
    parameters->x = dab.x;
    parameters->y = dab.y;
    parameters->values = nullptr;
    return RDP_blend_to_id(inputs, outputs, parameters);
}

void UnTovo::MouseDown(float x, float y)
{
    uint32 buttons = 0;
    bool speedFlag = false;
    if (!BeginStroke(x, y, &buttons, &speedFlag))
        return;
    BRect total = Operation(x, y, nullptr);
    Invalidate(total, true);
    // The brush goes where the pointer is as soon as it moves: each sample
    // is the latest position (moves made while the brush worked are taken
    // together), up to and including the position of the release.
    // Positions off the image still reach the rubber's border.
    BPoint point(x, y);
    while (buttons == 1) {
        BPoint previous = point;
        WaitForPointerSample(&point, &buttons);
        if (point != previous) {
            BRect r = Operation(point.x, point.y, nullptr);
            if (r.IsValid()) {
                total = total.IsValid() ? total | r : r;
                Invalidate(r, true);
            }
        }
    }
    EndStroke(total, speedFlag);
}
