/*
 * Holds what the shape editors' previews have in common: the light parameters, the hot spot marks
 * over the shading, and the loop that follows a drag. DirectDraw lends its target and update area
 * to put_hotspot through m_target and m_clip for the length of one call. TrackDrag edits and
 * redraws under the host's lock and runs the hand-overs to the tool after unlocking.
 */
#include "ShapeEditorShader.h"

#include <algorithm>
#include <cmath>

#include <InterfaceDefs.h>
#include <OS.h>
#include <host/QxBitmapView.h>
#include <pixels/FastMath.h>
#include <widgets/QxDDString.h>

#include "ShaderHotspot.h"

namespace {

// The pause between two samples of a drag.
const bigtime_t kDragInterval = 20000;

// With the host locked.
void show_report(QxBitmapView* host, const std::string& text)
{
    auto* reporter = dynamic_cast<QxDDString*>(host->FindDirectDrawer((char*)"reporter"));
    // Equal text is not set again, so a step that leaves the value unchanged costs no text update.
    if (reporter != nullptr && text != reporter->Text())
        reporter->SetText(text.c_str());
}

} // namespace

uint16 shader_coefficient(float shade, float ambient)
{
    // 0.7 + 0.2 gives 230.4 and so 230. The clamp must precede the cast, since converting an
    // out-of-range float to uint16 is undefined.
    float value = std::trunc((shade + ambient) * 256);
    return (uint16)std::clamp(value, 0.0f, 65535.0f);
}

void unit_direction(float x, float y, float* unitX, float* unitY)
{
    *unitX = 0;
    *unitY = 0;
    float squared = x * x + y * y;
    if (squared > 0) {
        // (3, 4) has the square 25 and a reciprocal root near 0.2, so it becomes about (0.6, 0.8).
        float w = trsqrt(FM_GET_RECIPROCAL_ROOT_TABLE(), squared);
        *unitX = x * w;
        *unitY = y * w;
    }
}

ShapeEditorShader::ShapeEditorShader(BRect frame, const char* name, rgb_color colour)
    : QxDirectShader(frame, name, colour, nullptr, 0x59)
{
}

void ShapeEditorShader::SetParameters(rgb_color colour, float lightX, float lightY, float lightZ,
                                      float ambient)
{
    SetColor(colour);
    m_light_x = lightX;
    m_light_y = lightY;
    m_light_z = lightZ;
    m_ambient = ambient;
    ComputeShadeingCoefficients();
}

void ShapeEditorShader::DirectDraw(BRect update, BBitmap* target)
{
    QxDirectShader::DirectDraw(update, target);
    m_target = target;
    m_clip = update;
    DrawHotspots();
    m_target = nullptr;
}

void ShapeEditorShader::put_hotspot(float x, float y, uint32 colour)
{
    QxBitmapView* host = Parent();
    // Outside DirectDraw the mark goes straight into the host's bitmap, clipped to the frame
    // alone; without a host the target stays null and nothing is drawn.
    BBitmap* target = m_target != nullptr ? m_target : host != nullptr ? host->Bitmap() : nullptr;
    BRect clip = m_target != nullptr ? m_clip & Frame() : Frame();
    put_hotspot_pixels(target, clip, x, y, colour);
}

void ShapeEditorShader::TrackDrag(
    BPoint where, const std::function<ToolHandOver(BPoint point, BPoint last)>& step,
    const std::function<ToolHandOver()>& release, const std::function<std::string()>& report)
{
    QxBitmapView* host = Parent();
    if (host == nullptr)
        return;
    BPoint last = where;
    for (;;) {
        snooze(kDragInterval);
        BPoint point = last;
        uint32 held = 0;
        host->GetMouse(&point, &held);
        // When the lock fails the drag ends here and release() does not run.
        if (!host->Lock())
            return;
        ToolHandOver stepped, released;
        if (point != last) {
            stepped = step(point, last);
            ComputeShadeingCoefficients();
            Invalidate();
            if (report)
                show_report(host, report());
        }
        const bool done = !(held & B_PRIMARY_MOUSE_BUTTON);
        if (done) {
            released = release();
            if (report)
                show_report(host, std::string());
        }
        host->Unlock();
        if (stepped)
            stepped();
        if (released)
            released();
        if (done)
            return;
        // Movement during the hand-overs is not lost: the next step gets it as one jump from this
        // point.
        last = point;
    }
}
