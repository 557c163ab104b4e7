// The Scalene form preview's gestures.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <InterfaceDefs.h>
#include <host/QxBitmapView.h>
#include <pixels/FastMath.h>

#include "ScaleneDirectShader.h"
#include "ShaderHotspot.h"

namespace {

// The kinds start at 0, so -1 in MouseDown can stand for a press that starts no drag.
enum
{
    DRAG_RATIO,
    DRAG_VERTEX,
    DRAG_DEPTH,
    DRAG_ROTATE,
};

} // namespace

int32 ScaleneDirectShader::vertex_at(float dx, float dy) const
{
    for (int32 i = 0; i < m_count; i++) {
        float x = dx - m_polygon.vertex_x[i], y = dy - m_polygon.vertex_y[i];
        // The comparison is strict: a press exactly 4 pixels away misses. Where two vertices are
        // in reach, the lower index wins.
        if (x * x + y * y < m_hit_radius_squared)
            return i;
    }
    return -1;
}

void ScaleneDirectShader::MouseDown(BPoint where, int32 buttons, int32, int32 modifiers)
{
    QxBitmapView* host = Parent();
    if (!(buttons & B_PRIMARY_MOUSE_BUTTON) || host == nullptr || !host->Lock())
        return;
    // From here on the host is locked, so an early return has to unlock it first.
    BRect frame = Frame();
    if (!frame.Contains(where) || m_count < 3) {
        host->Unlock();
        return;
    }
    const float cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    const float dx = where.x - cx, dy = where.y - cy;
    const float squared = dx * dx + dy * dy;
    const bool nearCentre = squared < m_hit_radius_squared;
    int32 kind = -1;
    int32 vertex = -1;
    ToolHandOver edited;
    if (modifiers & B_SHIFT_KEY) {
        // A sum of squares: the table root never sees a negative value.
        const float r = tsqrt(FM_GET_ROOT_TABLE(), squared);
        if (m_count < 99 && r > m_add_radius && r <= half_width()) {
            float w = trsqrt(FM_GET_RECIPROCAL_ROOT_TABLE(), squared);
            int32 sector = scalene_sector(m_polygon.direction_x, m_polygon.direction_y, m_count,
                                          dx * w, dy * w, 0);
            // A press in sector k lies between spokes k and k + 1, so the new vertex goes in at k
            // + 1. With three vertices, sector 2 wraps to index 0, which keeps the turning order.
            int32 index = sector + 1 == m_count ? 0 : sector + 1;
            if (add_vertex(index, dx, dy)) {
                // Copied while the host is still locked, then run after the unlock below.
                edited = polygon_hand_over();
                ComputeShadeingCoefficients();
                Invalidate();
            }
        } else if (nearCentre) {
            kind = DRAG_RATIO;
        }
    } else if (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) {
        // Control too: Linux desktops often keep the Super key's clicks.
        int32 hit = vertex_at(dx, dy);
        // Needs four vertices, so that a triangle is never broken up.
        if (m_count >= 4 && hit >= 0 && delete_vertex(hit)) {
            edited = polygon_hand_over();
            ComputeShadeingCoefficients();
            Invalidate();
        }
    } else {
        vertex = vertex_at(dx, dy);
        // A vertex takes precedence over the centre, and pressing neither turns the polygon.
        kind = vertex >= 0 ? DRAG_VERTEX : nearCentre ? DRAG_DEPTH : DRAG_ROTATE;
    }
    // The tool's hand-over takes the document's lock, so the host's is released first and the two
    // are not held together here.
    host->Unlock();
    if (edited)
        edited();
    if (kind >= 0)
        drag(kind, vertex, where);
}

void ScaleneDirectShader::drag(int32 kind, int32 vertex, BPoint where)
{
    const float* reciprocalRootTable = FM_GET_RECIPROCAL_ROOT_TABLE();
    BRect frame = Frame();
    const float cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    float fromX, fromY;
    // The direction the next turn starts from; the step lambda moves it on with the pointer.
    unit_direction(where.x - cx, where.y - cy, &fromX, &fromY);
    auto step = [&](BPoint point, BPoint last) -> ToolHandOver {
        const float mx = point.x - last.x, my = point.y - last.y;
        const float dx = point.x - cx, dy = point.y - cy;
        switch (kind) {
        case DRAG_RATIO:
            // A ratio of -1 means no plateau. From 0.06, a move of 2 pixels to the left gives
            // 0.04, which snaps to -1; the next move to the right brings back 0.05.
            if (m_shown_ratio < 0) {
                if (mx > 0)
                    m_shown_ratio = 0.05f;
            } else {
                m_shown_ratio += 0.01f * mx;
                if (m_shown_ratio <= 0.05)
                    m_shown_ratio = -1;
                else if (m_shown_ratio >= 0.95)
                    m_shown_ratio = 0.95f;
            }
            break;
        case DRAG_VERTEX: {
            BPoint clamped(std::clamp(point.x, frame.left, frame.right),
                           std::clamp(point.y, frame.top, frame.bottom));
            move_vertex(vertex, clamped.x - cx, clamped.y - cy);
            return polygon_hand_over();
        }
        case DRAG_DEPTH:
            // Projects the move on the diagonal to the lower right: (10, 10) adds about 14.1 and
            // (10, -10) adds nothing. The face normals follow the depth and are recomputed.
            m_shown_depth += (mx + my) * 0.70710677f;
            compute_parameters();
            break;
        case DRAG_ROTATE: {
            // Within 5 pixels of the centre a small move would swing the angle widely, so the step
            // is skipped. The old direction stays, and the next step further out turns through the
            // whole angle since.
            float distance = dx * dx + dy * dy;
            if (!(distance > 25))
                break;
            float w = trsqrt(reciprocalRootTable, distance);
            float toX = dx * w, toY = dy * w;
            for (int32 i = 0; i < m_count; i++)
                turn_by(&m_polygon.vertex_x[i], &m_polygon.vertex_y[i], fromX, fromY, toX, toY);
            // The vertices are already turned, so without moving the start on, the next step would
            // add the same angle again.
            fromX = toX;
            fromY = toY;
            compute_parameters();
            return polygon_hand_over();
        }
        }
        // Ratio and depth steps change the preview alone; the tool gets their value when the drag
        // ends.
        return ToolHandOver();
    };
    // The edit ends where the button was let go.
    auto report = [&] {
        char text[64] = {};
        switch (kind) {
        case DRAG_RATIO:
            // The -1 for no plateau is shown as 0.00.
            std::snprintf(text, sizeof text, "Plateau: %.2f", std::max(m_shown_ratio, 0.0f));
            break;
        case DRAG_VERTEX:
            std::snprintf(text, sizeof text, "Corner: %.0f, %.0f px", m_polygon.vertex_x[vertex],
                          m_polygon.vertex_y[vertex]);
            break;
        case DRAG_DEPTH:
            std::snprintf(text, sizeof text, "Depth: %.1f px", m_shown_depth);
            break;
        // A first vertex at (20, 0) reads 90 and one at (-20, 0) reads -90.
        case DRAG_ROTATE:
            // The first corner's direction, 0 straight up, clockwise.
            std::snprintf(text, sizeof text, "Angle: %.0f\xC2\xB0",
                          std::atan2(m_polygon.vertex_x[0], -m_polygon.vertex_y[0]) * 180 /
                              3.14159265f);
            break;
        }
        return std::string(text);
    };
    TrackDrag(
        where, step,
        [&]() -> ToolHandOver {
            // The tool pointer and the final value are captured by copy, so the hand-over does not
            // depend on this call's locals. Vertex and turning drags return an empty one, having
            // handed over the polygon during their steps.
            ScaleneShape* tool = m_tool;
            if (kind == DRAG_RATIO)
                return [tool, ratio = m_shown_ratio] { tool->SetRatio(ratio); };
            if (kind == DRAG_DEPTH)
                return [tool, depth = m_shown_depth] { tool->SetDepth(depth); };
            return ToolHandOver();
        },
        report);
}
