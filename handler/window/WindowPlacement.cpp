#include "window/WindowPlacement.h"

#include <algorithm>

namespace {

// The gap between the editor window and the window beside it, room for a
// window manager's frame.
const float kGap = 9;

} // namespace

BPoint tovo_place_beside_owner(BRect owner, BRect screen, float width, float height,
                               float preferredCentreY, float panelWidth)
{
    float top = preferredCentreY - height / 2;
    top = std::max(screen.top, std::min(top, screen.bottom - height));

    float right = owner.right + kGap;
    if (right + width <= screen.right)
        return BPoint(right, top);
    float left = owner.left - kGap - width;
    if (left >= screen.left)
        return BPoint(left, top);
    // No room beside: over the canvas, its right edge left of the panel; a
    // window wider than the canvas side starts at the screen's left edge.
    float panelLeft = owner.right - panelWidth;
    float x = std::min(screen.right - width, panelLeft - kGap - width);
    x = std::max(x, screen.left);
    return BPoint(x, top);
}

BPoint tovo_place_auxiliary(BRect owner, BRect screen, float width, float height)
{
    return tovo_place_beside_owner(owner, screen, width, height, owner.top + 44 + height / 2,
                                   TOVO_TOOL_PANEL_WIDTH);
}
