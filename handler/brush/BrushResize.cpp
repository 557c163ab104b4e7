/*
 * Scales a brush profile along its length while its strengths keep their shape. A generated
 * profile has its two control points moved and its samples computed anew; a freehand one has its
 * samples stretched in place. Both ways limit the new reach first and report false when it would
 * hardly differ.
 */
#include "brush/BrushResize.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <DecayFunction.h>

namespace {

// The smallest reach a resize leaves, in cells.
const float kSmallestReach = 2;

} // namespace

bool resize_brush(DecayFunction* function, float factor)
{
    // Written as a negation so that a NaN factor is refused too. Three samples make last 2, the
    // least that clamp can take beside kSmallestReach.
    if (function == nullptr || !(factor > 0) || function->Length() < 3)
        return false;
    const float last = (float)(function->Length() - 1);
    if (function->Kind() != 0) {
        BPoint top = function->Top();
        BPoint bottom = function->Bottom();
        const float reach = std::max(bottom.x, 1.0f);
        const float wanted = std::clamp(reach * factor, kSmallestReach, last);
        if (std::fabs(wanted - reach) < 0.5f)
            return false;
        const float scale = wanted / reach;
        top.x = std::max(0.0f, top.x * scale);
        bottom.x = wanted;
        // The slope keeps at least one cell.
        if (bottom.x - top.x < 1)
            top.x = std::max(0.0f, bottom.x - 1);
        function->SetTop(top);
        function->SetBottom(bottom);
        function->UpdateFunction();
        function->FunctionChanged();
        return true;
    }
    // Freehand: the samples stretched about the centre, linearly between
    // the old ones, 0 beyond them.
    const float reach = (float)std::max<int32>(function->EffectiveLength(), 1);
    // A reach of 2 shrunk by 0.8 gives 1.6, rounds to 2 and counts as no change.
    const float wanted = std::clamp(std::round(reach * factor), kSmallestReach, last);
    if (wanted == reach)
        return false;
    const float scale = wanted / reach;
    float* samples = function->Samples();
    const int32 length = function->Length();
    // The loop overwrites the samples it would still have to read, hence the copy.
    std::vector<float> old(samples, samples + length);
    for (int32 i = 0; i < length; i++) {
        // At a scale of 0.5, cell 3 takes the old value of cell 6.
        const float source = (float)i / scale;
        const int32 below = (int32)source;
        if (below >= length - 1) {
            samples[i] = below == length - 1 && source == (float)below ? old[below] : 0;
            continue;
        }
        const float t = source - (float)below;
        samples[i] = old[below] + (old[below + 1] - old[below]) * t;
    }
    function->FunctionChanged();
    return true;
}
