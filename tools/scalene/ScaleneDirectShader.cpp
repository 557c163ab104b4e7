/*
 * Shades a lit top view of the pyramid from a private copy of the tool's polygon, ratio and depth.
 * TakeToolParameters fills the copy and derives spoke directions, edges and face normals;
 * ComputeShadeingCoefficients then finds the sector between two spokes for a pixel and picks the
 * flat or the face shade. Edits travel back as a copied polygon in a hand-over. After a change of
 * vertices or depth, compute_parameters has to run before shading, which reads the derived arrays
 * and not the vertices.
 */
#include "ScaleneDirectShader.h"

#include <algorithm>
#include <cmath>

#include <host/QxBitmapView.h>
#include <pixels/FastMath.h>

#include "ShaderHotspot.h"

int32 scalene_sector(const float* directionX, const float* directionY, int32 n, float ux, float uy,
                     int32 start)
{
    int32 k = start;
    for (int32 tries = 0; tries < 2 * n; tries++) {
        int32 next = k + 1 == n ? 0 : k + 1;
        // The signs of two cross products tell on which side of each spoke the direction lies. For
        // the default triangle and (1, 0), spoke 0 at (0, -1) gives 1 and spoke 1 at (0.866, 0.5)
        // gives -0.5, so the sector is 0.
        if (directionX[k] * uy - directionY[k] * ux >= 0 &&
            directionX[next] * uy - directionY[next] * ux < 0)
            return k;
        k = next;
    }
    return start;
}

ScaleneDirectShader::ScaleneDirectShader(BRect frame, const char* name, rgb_color colour,
                                         ScaleneShape* tool)
    : ShapeEditorShader(frame, name, colour), m_tool(tool)
{
    TakeToolParameters();
}

void ScaleneDirectShader::TakeToolParameters()
{
    // The depth must be in place before compute_parameters, because the face normals depend on it.
    m_shown_ratio = m_tool->GetRatio();
    m_shown_depth = m_tool->GetDepth();
    m_count = std::clamp(m_tool->CopyPolygon(&m_polygon), (int32)0, (int32)SCALENE_MAX_VERTICIES);
    compute_parameters();
}

float ScaleneDirectShader::half_width() const
{
    return Frame().Width() / 2;
}

void ScaleneDirectShader::compute_direction(int32 i)
{
    float x = m_polygon.vertex_x[i], y = m_polygon.vertex_y[i];
    // A sum of squares, never negative; a vertex on the centre has no
    // direction.
    float squared = x * x + y * y;
    // Written as a negation so that a NaN ends up here as well.
    if (!(squared > 0)) {
        m_polygon.direction_x[i] = m_polygon.direction_y[i] = 0;
        return;
    }
    float w = trsqrt(FM_GET_RECIPROCAL_ROOT_TABLE(), squared);
    m_polygon.direction_x[i] = x * w;
    m_polygon.direction_y[i] = y * w;
}

void ScaleneDirectShader::compute_edge(int32 i)
{
    int32 j = i + 1 == m_count ? 0 : i + 1;
    float xi = m_polygon.vertex_x[i], yi = m_polygon.vertex_y[i], xj = m_polygon.vertex_x[j],
          yj = m_polygon.vertex_y[j];
    // The edge vector turned a quarter, pointing outwards for the polygon's turning sense. From
    // (0, -20) to (17.32, 10) it is (30, -17.32), scaled to (0.866, -0.5), and the edge distance
    // comes to 10.
    float nx = yj - yi, ny = xi - xj;
    float length = std::sqrt(nx * nx + ny * ny);
    // Two vertices in the same place would otherwise divide by zero.
    if (length < 0.00001)
        length = 0.00001f;
    m_polygon.edge_normal_x[i] = nx / length;
    m_polygon.edge_normal_y[i] = ny / length;
    m_polygon.edge_distance[i] = m_polygon.edge_normal_x[i] * xi + m_polygon.edge_normal_y[i] * yi;

    // The face over the edge falls from the apex at the centre to 0 on the
    // edge: its normal points towards the viewer (negative z).
    float d = m_shown_depth;
    // The z part is the cross product of the two vertices, positive for a valid polygon, so
    // dividing by the negated length makes it negative.
    float fx = -d * (yi - yj), fy = -d * (xj - xi), fz = xi * yj - yi * xj;
    float faceLength = std::sqrt(fx * fx + fy * fy + fz * fz);
    if (faceLength < 0.00001)
        faceLength = 0.00001f;
    m_facet_normal_x[i] = fx / -faceLength;
    m_facet_normal_y[i] = fy / -faceLength;
    m_facet_normal_z[i] = fz / -faceLength;
}

void ScaleneDirectShader::compute_parameters()
{
    for (int32 i = 0; i < m_count; i++)
        compute_direction(i);
    for (int32 i = 0; i < m_count; i++)
        compute_edge(i);
}

void ScaleneDirectShader::ComputeShadeingCoefficients()
{
    uint16* field = ShadeBuffer();
    const int32 width = ShadeWidth(), height = ShadeHeight();
    if (field == nullptr || width <= 0 || height <= 0)
        return;
    // Stores the shade in 1/256 steps: a shade of 1.5 without ambient light becomes 384. The upper
    // cap keeps the sum within uint16.
    auto coefficient = [&](float shade) {
        shade = std::clamp(shade, 0.0f, 255.99f);
        return (uint16)std::min(std::trunc((shade + m_ambient) * 256), 65535.0f);
    };
    // The light's product with the normal (0, 0, -1) of a level surface.
    const uint16 flat = coefficient(-m_light_z);
    const float* reciprocalRootTable = FM_GET_RECIPROCAL_ROOT_TABLE();
    const int32 n = m_count;
    const int32 ci = (width - 1) / 2, cj = (height - 1) / 2;
    int32 sector = 0;
    uint16* out = field;
    for (int32 j = 0; j < height; j++) {
        const float y = (float)(j - cj);
        for (int32 i = 0; i < width; i++) {
            const float x = (float)(i - ci);
            if (n < 3 || (x == 0 && y == 0)) {
                *out++ = flat;
                continue;
            }
            float w = trsqrt(reciprocalRootTable, x * x + y * y);
            // Starting from the previous pixel's sector usually ends the search at once, as
            // neighbouring pixels mostly share one.
            sector = scalene_sector(m_polygon.direction_x, m_polygon.direction_y, n, x * w, y * w,
                                    sector);
            float d = m_polygon.edge_normal_x[sector] * x + m_polygon.edge_normal_y[sector] * y;
            float e = m_polygon.edge_distance[sector];
            // With an edge distance of 10 and a ratio of 0.5, pixels beyond 10 or up to 5 are flat
            // and those between show the face. A negative ratio leaves no plateau.
            if (d > e || d <= e * m_shown_ratio) {
                *out++ = flat;
                continue;
            }
            *out++ = coefficient(m_light_x * m_facet_normal_x[sector] +
                                 m_light_y * m_facet_normal_y[sector] +
                                 m_light_z * m_facet_normal_z[sector]);
        }
    }
}

ShapeEditorShader::ToolHandOver ScaleneDirectShader::polygon_hand_over() const
{
    // The copy travels with the hand-over.
    return [tool = m_tool, count = m_count, polygon = m_polygon] {
        tool->HandOverPolygon(count, polygon);
    };
}

void ScaleneDirectShader::DrawHotspots()
{
    BRect frame = Frame();
    const float cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    for (int32 i = 0; i < m_count; i++)
        put_hotspot(cx + m_polygon.vertex_x[i], cy + m_polygon.vertex_y[i],
                    SHAPE_EDITOR_HOTSPOT_COLOUR);
    put_hotspot(cx, cy, SHAPE_EDITOR_HOTSPOT_COLOUR);
}
