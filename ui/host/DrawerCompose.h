#pragma once

// Composing a host view's drawers into its bitmap, apart from the view so that
// it can be run (and tested) without a window.

#include <vector>

#include <Rect.h>

class BBitmap;
class QxDirectDrawer;

struct QxDrawerCompose
{
    // Paints every shown drawer with QX_WILL_DRAW that meets update, in list
    // order (the first at the bottom), then its shadow. A drawer with a
    // backing bitmap has it redrawn first when it is marked (cleared to
    // transparent unless QX_KEEP_BACKING_CONTENTS), with its frame moved to
    // the origin during DirectDraw, and the backing is laid over the target.
    // Called with the host window locked.
    static void Compose(const std::vector<QxDirectDrawer*>& drawers, BRect update, BBitmap* target);
};
