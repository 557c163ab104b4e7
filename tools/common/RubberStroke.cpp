// The stroke loop of the rubber tools: sampling the pointer, cutting the
// path into dabs, and the full-quality render on release.

#include <algorithm>
#include <cmath>

#include <InterfaceDefs.h>
#include <Matter.h>
#include <OS.h>

#include "RubberTool.h"

namespace {

// A sample that comes later than this (the machine stalled, not the user)
// counts as this long, so that a hiccup does not wind a twirl round.
const float kLongestSample = 0.25f;
// A resting tool never acts on more than this much time in one dab, so that
// a long sample is applied as several small steps.
const float kLongestDab = 0.05f;
// The most dabs one sample is cut into; a jump across the whole rubber with
// the smallest brush stays bounded.
const int32 kMostDabs = 4096;

} // namespace

void RubberTool::WaitForPointerSample(BPoint* where, uint32* buttons)
{
    WaitForMouse(where, buttons, &m_pointer_changes, kStrokeWaitBound);
    m_pressure = PointerPressure();
}

bool RubberTool::BeginStroke(float x, float y, uint32* buttons, bool* speedFlag)
{
    Matter* matter = GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0)
        return false;
    BPoint where;
    WaitForMouse(&where, buttons, &m_pointer_changes, 0);
    // A pointer already past the press point moved after the press: the
    // stroke's first wait must not sleep on that move.
    if (where != BPoint(x, y))
        m_pointer_changes--;
    m_pressure = PointerPressure();
    if (*buttons != 1)
        return false;
    if (!(x >= 0 && x < matter->ImageIntegerWidth() && y >= 0 && y < matter->ImageIntegerHeight()))
        return false;
    *speedFlag = matter->SpeedFlag();
    matter->SetSpeedFlag(true);
    return true;
}

BRect RubberTool::apply_path(BPoint from, BPoint to, float seconds, bool reverse)
{
    const int32 radius = BrushRadius();
    if (radius < 0)
        return BRect();
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    const bool resting = length == 0;
    if (resting && !m_description.actsWhileResting)
        return BRect();
    // At most a quarter of the radius between two dabs (half a cell for the
    // smallest brushes).
    const float spacing = std::max(0.25f * (float)radius, 0.5f);
    float pieces = std::ceil(length / spacing);
    if (m_description.actsWhileResting)
        pieces = std::max(pieces, std::ceil(seconds / kLongestDab));
    const int32 count = (int32)std::clamp(pieces, 1.0f, (float)kMostDabs);
    BRect total;
    BPoint start = from;
    for (int32 i = 1; i <= count; i++) {
        const float t = (float)i / (float)count;
        BPoint end(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        if (i == count)
            end = to;
        rubber_dab dab = {end.x, end.y, start.x, start.y, seconds / (float)count, reverse};
        BRect r = apply(dab);
        if (r.IsValid())
            total = total.IsValid() ? total | r : r;
        start = end;
    }
    return total;
}

void RubberTool::MouseDown(float x, float y)
{
    uint32 buttons = 0;
    bool speedFlag = false;
    if (!BeginStroke(x, y, &buttons, &speedFlag))
        return;
    BRect total;
    BPoint previous(x, y);
    bigtime_t previousTime = system_time();
    // Every sample taken while the button was held is applied, the one that
    // sees the release too: the path reaches the point where the button came
    // up.
    while (buttons == 1) {
        BPoint point;
        WaitForPointerSample(&point, &buttons);
        const bigtime_t now = system_time();
        const float seconds = std::min((float)(now - previousTime) / 1e6f, kLongestSample);
        previousTime = now;
        const bool reverse = (modifiers() & B_SHIFT_KEY) != 0;
        BRect r = apply_path(previous, point, seconds, reverse);
        if (r.IsValid()) {
            total = total.IsValid() ? total | r : r;
            Invalidate(r, true);
        }
        previous = point;
    }
    EndStroke(total, speedFlag);
}

void RubberTool::EndStroke(BRect total, bool speedFlag)
{
    Matter* matter = GetMatter();
    matter->SetSpeedFlag(false);
    if (total.IsValid()) {
        // The full-quality renderer reads every cell's neighbours: the
        // pixels one beyond the changed cells change too.
        BRect r = matter->RenderRubber(total.InsetByCopy(-1, -1));
        Invalidate(r, true);
    }
    matter->SetSpeedFlag(speedFlag);
    m_pressure = 1;
    // The staging cells are not needed until the next stroke.
    matter->ReleaseRubberBuffer();
}
