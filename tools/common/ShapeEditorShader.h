#pragma once

#include <functional>
#include <string>

#include <host/QxDirectShader.h>

// What the shape editors' previews share: the light they are lit with, the
// hot spots they mark over the shading and the drag they follow.
//
// A preview edits a copy of the tool's shape of its own, guarded by the host
// window's lock, and hands each edit over to the tool as a copy: the tool
// takes the document's lock for it, which comes before any window's, so the
// hand-over runs on the press's thread once the host is unlocked.
//
// Used like every drawer, with the host window locked; a drag runs on the
// host's press thread and locks the host for each step.
class ShapeEditorShader : public QxDirectShader
{
public:
    // An edit on its way to the tool, holding its own copy of what changed;
    // run with no window locked. Empty for none.
    using ToolHandOver = std::function<void()>;

    ShapeEditorShader(BRect frame, const char* name, rgb_color colour);

    // Draws the shading, then the hot spots (DrawHotspots) inside update.
    void DirectDraw(BRect update, BBitmap* target) override;
    // The colour, the light vector and the ambient term; recomputes.
    void SetParameters(rgb_color colour, float lightX, float lightY, float lightZ, float ambient);

protected:
    // Marks the hot spots with put_hotspot; none by default.
    virtual void DrawHotspots() {}
    // Marks the 3 x 3 square around (x, y) (host view coordinates), inside
    // the frame and, while DirectDraw draws, the area being drawn.
    void put_hotspot(float x, float y, uint32 colour);

    // Follows the drag that began at where until the primary button is let
    // go. Every 20 ms it samples the pointer and, with the host locked, runs
    // step(point, last) when the pointer moved since the last sample, then
    // recomputes and invalidates the shader; the sample that shows the
    // release still counts, and release() runs after it, still locked. The
    // hand-overs that step and release give run right after, in that order,
    // with the host unlocked. While the drag lasts, the host's string drawer
    // "reporter" shows what report() gives after each step ("Depth: 7.5
    // px"); it is emptied at the release. Called on the press's thread
    // without the host's lock.
    void TrackDrag(BPoint where, const std::function<ToolHandOver(BPoint point, BPoint last)>& step,
                   const std::function<ToolHandOver()>& release,
                   const std::function<std::string()>& report = nullptr);

    float m_light_x = 0.4949f;
    float m_light_y = -0.4949f;
    float m_light_z = -0.7f;
    float m_ambient = 0.2f;

private:
    BBitmap* m_target = nullptr;
    BRect m_clip;
};

// A shade plus the ambient term as a 16-bit coefficient, 256 for 1,
// truncated and held to 0..65535.
uint16 shader_coefficient(float shade, float ambient);

// (x, y) brought to unit length by the table's reciprocal root; (0, 0) for
// the null vector.
void unit_direction(float x, float y, float* unitX, float* unitY);
