#include "ClayTool.h"

#include <algorithm>
#include <cmath>

#include <InterfaceDefs.h>
#include <Matter.h>
#include <Message.h>

namespace {

// A pointer jump across a huge image with the smallest shape stays bounded.
const int32 kMostStampsPerSample = 20000;

} // namespace

void walk_stamp_path(BPoint from, BPoint to, float spacing, float* travelled,
                     const std::function<void(BPoint)>& stamp)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(spacing > 0) || !(length > 0))
        return;
    // The first stamp of this piece lies spacing - travelled along it.
    float at = spacing - *travelled;
    int32 count = 0;
    while (at <= length && count++ < kMostStampsPerSample) {
        const float t = at / length;
        stamp(BPoint(from.x + dx * t, from.y + dy * t));
        at += spacing;
    }
    *travelled = length - (at - spacing);
}

ClayTool::ClayTool(BMessage* archive) : Transformer(archive)
{
    // The address of the member stays the same, so SetMatter can replace m_clay's contents without
    // touching m_inputs.
    m_inputs[0] = &m_clay;
}

void ClayTool::SetMatter(Matter* matter)
{
    Transformer::SetMatter(matter);
    if (matter == nullptr || matter->InitStatus() != 0) {
        m_clay = TBC2DBuffer();
        return;
    }
    m_clay = TBC2DBuffer(4, matter->ClayBounds(), matter->GetClay());
}

BRect ClayTool::StampRect(float, float)
{
    return BRect();
}

BRect ClayTool::Operation(float x, float y, float* /*values*/)
{
    Matter* matter = GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0 || m_clay.data != matter->GetClay())
        return BRect(0, 0, 0, 0);
    // A pen pressing lightly: the stamp's change of the clay is scaled by
    // the pressure, from the clay as it was under it.
    void* first = nullptr;
    int32 step = 0;
    BRect area = m_pressure < 1 ? StampRect(x, y) : BRect();
    if (area.IsValid())
        area = m_clay.PointerAndStep(area, &first, &step);
    const int32 columns = area.IsValid() ? (int32)std::ceil(area.right - area.left) + 1 : 0;
    const int32 rows = area.IsValid() ? (int32)std::ceil(area.bottom - area.top) + 1 : 0;
    if (columns > 0 && rows > 0) {
        m_before.resize((size_t)columns * rows);
        const float* point = (const float*)first;
        for (int32 j = 0; j < rows; j++, point += columns + step)
            std::copy(point, point + columns, m_before.begin() + (size_t)j * columns);
    }
    BRect stamped = Stamp(x, y, m_inputs);
    if (columns > 0 && rows > 0) {
        float* point = (float*)first;
        const float* old = m_before.data();
        for (int32 j = 0; j < rows; j++, point += step)
            for (int32 i = 0; i < columns; i++, point++, old++)
                *point = *old + (*point - *old) * m_pressure;
    }
    return matter->RenderClay(stamped);
}

void ClayTool::SetStampSpacing(float fraction)
{
    if (std::isnan(fraction))
        return;
    m_stamp_spacing.store(std::clamp(fraction, kSmallestStampSpacing, kLargestStampSpacing));
}

float ClayTool::StampSpacingPixels() const
{
    const float size = StampSize();
    return std::max(1.0f, std::isfinite(size) ? m_stamp_spacing.load() * size : 1.0f);
}

void ClayTool::ArchiveStampSpacing(BMessage* archive) const
{
    archive->AddFloat("stamp_spacing", m_stamp_spacing.load());
}

void ClayTool::UnArchiveStampSpacing(BMessage* archive)
{
    float fraction = 0;
    if (archive != nullptr && archive->FindFloat("stamp_spacing", &fraction) == B_OK)
        SetStampSpacing(fraction);
}

void ClayTool::MouseDown(float x, float y)
{
    Matter* matter = GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0)
        return;
    BPoint where;
    uint32 buttons = 0;
    uint32 changes = 0;
    WaitForMouse(&where, &buttons, &changes, 0);
    // A pointer already past the press point moved after the press: the
    // drag's first wait must not sleep on that move.
    if (where != BPoint(x, y))
        changes--;
    if ((modifiers() & B_SHIFT_KEY) != 0 || buttons != 1)
        return;
    const float width = matter->ImageIntegerWidth(), height = matter->ImageIntegerHeight();
    auto inside = [&](BPoint p) { return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height; };
    if (!inside(BPoint(x, y)))
        return;
    m_pressure = PointerPressure();
    Invalidate(Operation(x, y, nullptr), true);

    // The spacing is taken at the press: the shape does not change during
    // a drag.
    const float spacing = StampSpacingPixels();
    BPoint previous(x, y);
    float travelled = 0;
    // The sample that shows the release still counts: the ridge reaches
    // the point where the button came up.
    while (buttons == 1) {
        WaitForMouse(&where, &buttons, &changes, kStrokeWaitBound);
        m_pressure = PointerPressure();
        BRect drawn;
        walk_stamp_path(previous, where, spacing, &travelled, [&](BPoint point) {
            if (!inside(point))
                return;
            BRect r = Operation(point.x, point.y, nullptr);
            if (r.IsValid() && r.Width() > 0)
                drawn = drawn.IsValid() ? drawn | r : r;
        });
        if (drawn.IsValid())
            Invalidate(drawn, true);
        previous = where;
    }
    m_pressure = 1;
}
