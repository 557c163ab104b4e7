// The Scalene form preview's vertex edits: adding, deleting and moving a
// vertex of the tool's polygon while it stays star-shaped around the centre.

#include <algorithm>
#include <cmath>

#include <pixels/FastMath.h>

#include "ScaleneDirectShader.h"

namespace {

// Positive when b lies less than half a turn on from a in the polygon's vertex order: (1, 0) and
// (0, 1) give 1. For unit vectors it is the sine of the angle.
inline float cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

// sqrt by the fast integer root where its range allows.
inline float distance_from_centre(float squared)
{
    return squared < 262144 ? fsqrt(squared) : std::sqrt(squared);
}

} // namespace

// Inserts before vertex i; 0 and n both mean the edge from the last vertex to the first. The
// checks come before any write, so a refusal changes nothing. The caller must choose i so that the
// point lies between the neighbours' spokes, as the spoke test ignores the side.
bool ScaleneDirectShader::add_vertex(int32 i, float x, float y)
{
    const int32 n = m_count;
    if (n < 3 || n >= SCALENE_MAX_VERTICIES || i < 0 || i > n)
        return false;
    // Farther than this, squared, from the centre and from the neighbours.
    const float apart = 4 * m_hit_radius_squared + 1;
    // The circle move_vertex uses, plus 1: with its 8 pixels that makes 65, so (8, 1) is refused.
    // Written negated, the test also refuses NaN.
    if (!(x * x + y * y > apart))
        return false;
    const int32 previous = i == 0 ? n - 1 : i - 1;
    const int32 next = i == n ? 0 : i;
    for (int32 k : {previous, next}) {
        float dx = x - m_polygon.vertex_x[k], dy = y - m_polygon.vertex_y[k];
        if (!(dx * dx + dy * dy > apart))
            return false;
        // With a unit direction this is the point's distance in pixels from the neighbour's spoke
        // line.
        if (!(std::fabs(cross(m_polygon.direction_x[k], m_polygon.direction_y[k], x, y)) > 3))
            return false;
    }
    // Runs from the end down, so no slot is overwritten before it is copied.
    for (int32 k = n - 1; k >= i; k--) {
        m_polygon.vertex_x[k + 1] = m_polygon.vertex_x[k];
        m_polygon.vertex_y[k + 1] = m_polygon.vertex_y[k];
        m_polygon.direction_x[k + 1] = m_polygon.direction_x[k];
        m_polygon.direction_y[k + 1] = m_polygon.direction_y[k];
        m_polygon.edge_distance[k + 1] = m_polygon.edge_distance[k];
        m_polygon.edge_normal_x[k + 1] = m_polygon.edge_normal_x[k];
        m_polygon.edge_normal_y[k + 1] = m_polygon.edge_normal_y[k];
        m_facet_normal_x[k + 1] = m_facet_normal_x[k];
        m_facet_normal_y[k + 1] = m_facet_normal_y[k];
        m_facet_normal_z[k + 1] = m_facet_normal_z[k];
    }
    m_polygon.vertex_x[i] = x;
    m_polygon.vertex_y[i] = y;
    m_count = n + 1;
    compute_direction(i);
    // One edge became two, ending and starting at i, and the index wraps by the new count:
    // inserting at 0 into 3 vertices recomputes edges 3 and 0.
    compute_edge(i == 0 ? m_count - 1 : i - 1);
    compute_edge(i);
    return true;
}

bool ScaleneDirectShader::delete_vertex(int32 i)
{
    const int32 n = m_count;
    if (n <= 3 || i < 0 || i >= n)
        return false;
    const int32 previous = i == 0 ? n - 1 : i - 1;
    const int32 next = i + 1 == n ? 0 : i + 1;
    // The neighbours must be less than half a turn apart, or the centre would no longer be
    // strictly inside. In a regular pentagon they are 144 degrees apart, sine 0.59, and the corner
    // goes; in a square 180, sine 0, and it stays.
    if (!(cross(m_polygon.direction_x[previous], m_polygon.direction_y[previous],
                m_polygon.direction_x[next], m_polygon.direction_y[next]) > 0.0001))
        return false;
    for (int32 k = i; k + 1 < n; k++) {
        m_polygon.vertex_x[k] = m_polygon.vertex_x[k + 1];
        m_polygon.vertex_y[k] = m_polygon.vertex_y[k + 1];
        m_polygon.direction_x[k] = m_polygon.direction_x[k + 1];
        m_polygon.direction_y[k] = m_polygon.direction_y[k + 1];
        m_polygon.edge_distance[k] = m_polygon.edge_distance[k + 1];
        m_polygon.edge_normal_x[k] = m_polygon.edge_normal_x[k + 1];
        m_polygon.edge_normal_y[k] = m_polygon.edge_normal_y[k + 1];
        m_facet_normal_x[k] = m_facet_normal_x[k + 1];
        m_facet_normal_y[k] = m_facet_normal_y[k + 1];
        m_facet_normal_z[k] = m_facet_normal_z[k + 1];
    }
    // Slots past the count are never read, but keep them zero as the tool's
    // arrays are.
    m_polygon.vertex_x[n - 1] = m_polygon.vertex_y[n - 1] = 0;
    m_count = n - 1;
    // The two edges at i merge into the one before it. Deleting 0 of 5 recomputes edge 3, from the
    // old vertex 4 to the old vertex 1.
    compute_edge(i == 0 ? m_count - 1 : i - 1);
    return true;
}

// Treats the move as a straight step and finds the fraction of it, limit, that the neighbours'
// spokes and then the circles allow. A target farther than half_width from the centre is first
// pulled back to about that radius.
void ScaleneDirectShader::move_vertex(int32 i, float x, float y)
{
    const int32 n = m_count;
    if (n < 3 || i < 0 || i >= n || !std::isfinite(x) || !std::isfinite(y))
        return;
    const float radius = half_width();
    const float reach = distance_from_centre(x * x + y * y);
    if (reach > radius) {
        x = x * radius / reach;
        y = y * radius / reach;
    }
    const float vx = m_polygon.vertex_x[i], vy = m_polygon.vertex_y[i];
    const float mx = x - vx, my = y - vy;
    const int32 previous = i == 0 ? n - 1 : i - 1;
    const int32 next = i + 1 == n ? 0 : i + 1;

    // Spokes: stop 2 pixels before the spoke line of either neighbour.
    float limit = 1;
    for (int32 k : {previous, next}) {
        // The spoke direction turned a quarter, so s0 is the signed distance from the spoke's line
        // and rate its change over the whole step. From s0 = -10 with rate 16, -2 is reached at t
        // = 0.5 and the limit becomes 0.499.
        const float nx = -m_polygon.direction_y[k], ny = m_polygon.direction_x[k];
        const float s0 = nx * vx + ny * vy;
        const float rate = nx * mx + ny * my;
        float t = 2;
        if (rate > 0.00001)
            t = (-2 - s0) / rate;
        else if (rate < -0.00001)
            t = (2 - s0) / rate;
        float spokeLimit = t >= 0 && t <= 1 ? std::max(0.0f, t - 0.001f) : 1;
        limit = std::min(limit, spokeLimit);
    }

    // Circles of 8 pixels around the centre and both neighbours, each
    // starting from the limit the one before left.
    const float circle = 4 * m_hit_radius_squared;
    const float a = mx * mx + my * my;
    const float centresX[3] = {0, m_polygon.vertex_x[previous], m_polygon.vertex_x[next]};
    const float centresY[3] = {0, m_polygon.vertex_y[previous], m_polygon.vertex_y[next]};
    for (int32 k = 0; k < 3; k++) {
        // Too short a step to divide by below, so the vertex stays.
        if (a <= 0.001) {
            limit = 0;
            continue;
        }
        const float fx = vx - centresX[k], fy = vy - centresY[k];
        // Solves for the t at which the step meets the circle. From (40, 0) to the centre with
        // circle 64, t1 is 0.8 and t2 is 1.2; the limit 0.79 leaves the vertex 8.4 pixels out.
        const float b = 2 * (mx * fx + my * fy);
        const float c = fx * fx + fy * fy - circle;
        const float discriminant = b * b - 4 * a * c;
        if (discriminant < 0)
            continue;
        const float root = std::sqrt(discriminant);
        const float t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
        // Skips a circle whose entry lies behind the start, and one that is left again by the
        // limit, as the end position is what counts.
        if (t1 < -0.001 || t2 <= limit)
            continue;
        if (t1 < 0)
            limit = 0;
        else if (t1 <= limit + 0.01)
            limit = t1 <= 0.01 ? 0 : t1 - 0.01f;
    }

    if (!(limit > 0.0001))
        return;
    m_polygon.vertex_x[i] = vx + limit * mx;
    m_polygon.vertex_y[i] = vy + limit * my;
    compute_direction(i);
    compute_edge(previous);
    compute_edge(i);
}
