/*
 * Shades the cap as a small relief and turns mouse drags into changes of m_form, the state that
 * shading, hot spots, hit test and drag share. Each of them shortens l1 and l2 by
 * ellipsoid_form_scale, so the lit border, the drawn spots and the places that react to the
 * pointer agree. MouseDown picks the kind of drag once, drag_step then edits m_form sample by
 * sample, and the tool gets a copy of the shape only on release.
 */
#include "EllipsoidDirectShader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <InterfaceDefs.h>
#include <host/QxBitmapView.h>
#include <pixels/FastMath.h>

#include "EllipsoidShape.h"
#include "ShaderHotspot.h"

float ellipsoid_form_scale(float depthRatio)
{
    // The clay surface cuts the ellipsoid at the height (1 - depthRatio) · l3, where its section
    // is this much smaller than at the middle: a ratio of 0.5 gives sqrt(0.75) = 0.866, so l1 = 40
    // shows as 34.6.
    float rest = 1 - depthRatio;
    return std::sqrt(std::max(0.0f, 1 - rest * rest));
}

void ellipsoid_form_coefficients(const ellipsoid_form& form, float lightX, float lightY,
                                 float lightZ, float ambient, uint16* field, int32 width,
                                 int32 height)
{
    // Written as !(l > 0) so that a NaN is turned away too; k1 and k2 divide by the squares.
    if (field == nullptr || width <= 0 || height <= 0 || !(form.l1 > 0) || !(form.l2 > 0))
        return;
    const float* reciprocalRootTable = FM_GET_RECIPROCAL_ROOT_TABLE();
    const float s = ellipsoid_form_scale(form.depth_ratio);
    const float P = form.l1 * s, Q = form.l2 * s;
    // The height is l3 · sqrt(q), whose slope is l3 / 2 · dq / sqrt(q): the half comes from the
    // root's derivative, and the sign turns the slopes over for a dent.
    const float H = form.pressed_in ? -form.l3 * 0.5f : form.l3 * 0.5f;
    const float c = form.cosinus, sn = form.sinus;
    // The footprint A·x² + B·x·y + C·y² <= F, as the clay primitive has it.
    const float P2 = P * P, Q2 = Q * Q;
    // This is a² / P² + b² / Q² <= 1, with a and b the offsets along the turned axes, multiplied
    // out by P² · Q² so that it needs no division.
    const float A = c * c * Q2 + sn * sn * P2;
    const float B = 2 * c * sn * (Q2 - P2);
    const float C = c * c * P2 + sn * sn * Q2;
    const float F = P2 * Q2;
    const float k1 = 1 / (form.l1 * form.l1), k2 = 1 / (form.l2 * form.l2);
    // Flat clay has no slope, so the light's z part alone decides its shade.
    const uint16 outside = shader_coefficient(std::fabs(lightZ), ambient);

    const int32 ci = (width - 1) / 2, cj = (height - 1) / 2;
    auto shade_of = [&](float gx, float gy) {
        float lit = std::fabs(gx * lightX + gy * lightY + lightZ);
        return shader_coefficient(lit / std::sqrt(gx * gx + gy * gy + 1), ambient);
    };
    // The range check is for mirrored pixels: at an even width of 128, ci is 63 and column 127
    // mirrors to -1, which would land in the row before.
    auto put = [&](int32 i, int32 j, uint16 value) {
        if (i >= 0 && i < width && j >= 0 && j < height)
            field[(size_t)j * width + i] = value;
    };
    for (int32 j = 0; j <= cj; j++) {
        const float y = (float)(j - cj);
        const int32 lastColumn = j < cj ? width - 1 : ci;
        for (int32 i = 0; i <= lastColumn; i++) {
            const float x = (float)(i - ci);
            const float a = c * x + sn * y;
            const float b = c * y - sn * x;
            const float q = 1 - a * a * k1 - b * b * k2;
            // Inside the footprint q >= (1 - depth_ratio)² > 0; the test on q
            // keeps a rounding at the border from reaching the root.
            if (A * x * x + B * x * y + C * y * y <= F && q > 0) {
                const float w = trsqrt(reciprocalRootTable, q);
                const float dqdx = -2 * (a * c * k1 - b * sn * k2);
                const float dqdy = -2 * (a * sn * k1 + b * c * k2);
                const float gx = -H * dqdx * w;
                const float gy = H * dqdy * w;
                put(i, j, shade_of(gx, gy));
                // q is the same at the opposite pixel and its slopes only change sign, so no
                // second root is needed.
                put(2 * ci - i, 2 * cj - j, shade_of(-gx, -gy));
            } else {
                put(i, j, outside);
                put(2 * ci - i, 2 * cj - j, outside);
            }
        }
    }
}

EllipsoidDirectShader::EllipsoidDirectShader(BRect frame, const char* name, rgb_color colour,
                                             EllipsoidShape* tool)
    : ShapeEditorShader(frame, name, colour), m_tool(tool)
{
    // The form is lit from the right.
    m_light_x = 0.7f;
    m_light_y = 0;
    m_form = ellipsoid_form_of(tool->CopyShape());
}

ellipsoid_form ellipsoid_form_of(const ellipsoid_shape& shape)
{
    // Only the depth's sign is taken over: with l3 = 15 and depth 3, a drag that just turns the
    // axes hands over 7.5. A depth of 0 counts as a bump.
    return {shape.l1, shape.l2, shape.l3, shape.cosinus, shape.sinus, 0.5f, shape.depth < 0};
}

void EllipsoidDirectShader::ComputeShadeingCoefficients()
{
    ellipsoid_form_coefficients(m_form, m_light_x, m_light_y, m_light_z, m_ambient, ShadeBuffer(),
                                ShadeWidth(), ShadeHeight());
}

void EllipsoidDirectShader::DrawHotspots()
{
    BRect frame = Frame();
    const float cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    const float s = ellipsoid_form_scale(m_form.depth_ratio);
    const float P = m_form.l1 * s, Q = m_form.l2 * s;
    const float c = m_form.cosinus, sn = m_form.sinus;
    // hit_test looks for the pointer at these same five points; change both together.
    put_hotspot(cx, cy, SHAPE_EDITOR_HOTSPOT_COLOUR);
    put_hotspot(cx + P * c, cy + P * sn, SHAPE_EDITOR_HOTSPOT_COLOUR);
    put_hotspot(cx - P * c, cy - P * sn, SHAPE_EDITOR_HOTSPOT_COLOUR);
    put_hotspot(cx - Q * sn, cy + Q * c, SHAPE_EDITOR_HOTSPOT_COLOUR);
    put_hotspot(cx + Q * sn, cy - Q * c, SHAPE_EDITOR_HOTSPOT_COLOUR);
}

EllipsoidDirectShader::drag_kind EllipsoidDirectShader::hit_test(float dx, float dy) const
{
    const float s = ellipsoid_form_scale(m_form.depth_ratio);
    const float P = m_form.l1 * s, Q = m_form.l2 * s;
    const float c = m_form.cosinus, sn = m_form.sinus;
    const float a = c * dx + sn * dy, b = c * dy - sn * dx;
    // Testing the border first, grown by 2 pixels, limits how far outside an axis end can be
    // grabbed: with P = 34.6 a pointer at 36 on the axis takes the end, one at 38 turns the shape.
    const float grownP = P + 2, grownQ = Q + 2;
    if (a * a / (grownP * grownP) + b * b / (grownQ * grownQ) > 1)
        return DRAG_ROTATE;
    auto near = [&](float x, float y) { return (dx - x) * (dx - x) + (dy - y) * (dy - y) < 25; };
    // The ends go before the centre because the spots overlap on small shapes: at l1 = 7 the end
    // lies 6.1 from the centre, and a pointer 3 along the axis takes the end.
    if (near(P * c, P * sn) || near(-P * c, -P * sn))
        return DRAG_L1;
    if (near(-Q * sn, Q * c) || near(Q * sn, -Q * c))
        return DRAG_L2;
    if (near(0, 0))
        return DRAG_HEIGHT;
    return DRAG_NONE;
}

void EllipsoidDirectShader::drag_step(drag_kind kind, float dx, float dy, float mx, float my,
                                      float* fromX, float* fromY)
{
    const float* rootTable = FM_GET_ROOT_TABLE();
    const float* reciprocalRootTable = FM_GET_RECIPROCAL_ROOT_TABLE();
    BRect frame = Frame();
    const float rmax = std::min(frame.Width(), frame.Height()) / 2;
    const float s = ellipsoid_form_scale(m_form.depth_ratio);
    switch (kind) {
    // Only the distance from the centre counts, not the direction. Dividing by s keeps the
    // shortened axis end at that distance: r = 30 stores 34.6.
    case DRAG_L1:
    case DRAG_L2: {
        // A sum of squares: the table root never sees a negative value.
        float r = std::clamp(tsqrt(rootTable, dx * dx + dy * dy), 7.0f, rmax);
        (kind == DRAG_L1 ? m_form.l1 : m_form.l2) = r / s;
        break;
    }
    case DRAG_HEIGHT: {
        // Down and to the right presses in.
        float delta = (mx + my) * 0.70710677f;
        // The flip is judged on this step's height before clamping: a bump with l3 = 15 moved by
        // (10, 10) comes to 0.9, so it turns into a dent with l3 = 7.
        float height = m_form.pressed_in ? m_form.l3 + delta : m_form.l3 - delta;
        if (height <= 2)
            m_form.pressed_in = !m_form.pressed_in;
        m_form.l3 = std::clamp(height, 7.0f, rmax);
        break;
    }
    case DRAG_ROTATE: {
        float squared = dx * dx + dy * dy;
        // Within 5 pixels of the centre the direction is too jumpy to use; from stays as it was,
        // so the next usable sample turns from the last one used.
        if (!(squared > 25))
            break;
        float w = trsqrt(reciprocalRootTable, squared);
        float toX = dx * w, toY = dy * w;
        turn_by(&m_form.cosinus, &m_form.sinus, *fromX, *fromY, toX, toY);
        *fromX = toX;
        *fromY = toY;
        break;
    }
    case DRAG_NONE:
        break;
    }
}

std::string EllipsoidDirectShader::drag_report(drag_kind kind) const
{
    // Zeroed, so that DRAG_NONE reports an empty string.
    char text[64] = {};
    switch (kind) {
    case DRAG_L1:
        std::snprintf(text, sizeof text, "Length: %.0f px", m_form.l1);
        break;
    case DRAG_L2:
        std::snprintf(text, sizeof text, "Width: %.0f px", m_form.l2);
        break;
    case DRAG_HEIGHT: {
        float depth = m_form.depth_ratio * m_form.l3;
        std::snprintf(text, sizeof text, "Depth: %.1f px", m_form.pressed_in ? -depth : depth);
        break;
    }
    case DRAG_ROTATE:
        // Screen y runs down: a positive angle turns clockwise.
        std::snprintf(text, sizeof text, "Angle: %.0f\xC2\xB0",
                      std::atan2(m_form.sinus, m_form.cosinus) * 180 / 3.14159265f);
        break;
    case DRAG_NONE:
        break;
    }
    return text;
}

void EllipsoidDirectShader::MouseDown(BPoint where, int32 buttons, int32, int32)
{
    QxBitmapView* host = Parent();
    if (!(buttons & B_PRIMARY_MOUSE_BUTTON) || host == nullptr || !host->Lock())
        return;
    BRect frame = Frame();
    const float cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    drag_kind kind = frame.Contains(where) ? hit_test(where.x - cx, where.y - cy) : DRAG_NONE;
    // Released before tracking, which locks the host again for each step.
    host->Unlock();
    if (kind == DRAG_NONE)
        return;

    float fromX, fromY;
    unit_direction(where.x - cx, where.y - cy, &fromX, &fromY);
    TrackDrag(
        where,
        [&](BPoint point, BPoint last) {
            drag_step(kind, point.x - cx, point.y - cy, point.x - last.x, point.y - last.y, &fromX,
                      &fromY);
            return ToolHandOver();
        },
        [&] {
            // The shape ends where the button was let go.
            const float depth = m_form.depth_ratio * m_form.l3;
            const ellipsoid_shape shape = {m_form.l1,      m_form.l2,
                                           m_form.l3,      m_form.pressed_in ? -depth : depth,
                                           m_form.cosinus, m_form.sinus};
            EllipsoidShape* tool = m_tool;
            // Returned rather than called here, because HandOverShape must run with no window
            // locked; the captures are copies, so later edits of m_form can't reach it.
            return ToolHandOver([tool, shape] { tool->HandOverShape(shape); });
        },
        [&] { return drag_report(kind); });
}
