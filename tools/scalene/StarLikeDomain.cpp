/*
 * Holds a polygon in growable arrays together with a centre accepted only when it lies strictly on
 * the inner side of every edge. Construction tests the centre once and records success in
 * init_status, which the later calls check before they touch the arrays. Edits of the centre and
 * of a vertex go as far towards the wanted point as their tests allow and report whether they were
 * cut short. Coordinates are absolute here, so the centre is a point of its own and not the
 * origin.
 */
#include "StarLikeDomain.h"

#include <cmath>
#include <new>

namespace {

inline float cross(float ux, float uy, float vx, float vy)
{
    return ux * vy - uy * vx;
}

} // namespace

StarLikeDomain::StarLikeDomain(BPoint where, BPoint* verticies, int32 vertexCount)
    : verticies_x(nullptr), verticies_y(nullptr), capacity(0), count(0), centre(0, 0),
      init_status(-1)
{
    // The 20 spare slots let vertices be added before the arrays have to grow. Leaving early keeps
    // init_status at -1, which disables the object.
    if (verticies == nullptr || vertexCount < 3 || !grow(vertexCount + 20))
        return;
    for (int32 i = 0; i < vertexCount; i++) {
        verticies_x[i] = verticies[i].x;
        verticies_y[i] = verticies[i].y;
    }
    count = vertexCount;
    if (is_star_like(where)) {
        centre = where;
        init_status = 0;
    }
}

StarLikeDomain::StarLikeDomain(StarLikeDomain* other)
    : verticies_x(nullptr), verticies_y(nullptr), capacity(0), count(0), centre(0, 0),
      init_status(-1)
{
    // A source that failed its own construction is not copied, and this object stays disabled too.
    if (other == nullptr || other->init_status != 0 || !grow(other->capacity))
        return;
    for (int32 i = 0; i < other->count; i++) {
        verticies_x[i] = other->verticies_x[i];
        verticies_y[i] = other->verticies_y[i];
    }
    count = other->count;
    centre = other->centre;
    init_status = 0;
}

StarLikeDomain::~StarLikeDomain()
{
    delete[] verticies_x;
    delete[] verticies_y;
}

bool StarLikeDomain::grow(int32 newCapacity)
{
    // Both new arrays are obtained before the old ones are freed, so a failure leaves the polygon
    // as it was. In the constructors count is still 0 and nothing is copied.
    float* x = new (std::nothrow) float[newCapacity];
    float* y = new (std::nothrow) float[newCapacity];
    if (x == nullptr || y == nullptr) {
        delete[] x;
        delete[] y;
        return false;
    }
    for (int32 i = 0; i < count; i++) {
        x[i] = verticies_x[i];
        y[i] = verticies_y[i];
    }
    delete[] verticies_x;
    delete[] verticies_y;
    verticies_x = x;
    verticies_y = y;
    capacity = newCapacity;
    return true;
}

BPoint StarLikeDomain::VertexAt(int32 i) const
{
    // (-200, -200) is the answer when there is no such vertex.
    if (init_status != 0 || i < 0 || i >= count)
        return BPoint(-200, -200);
    return BPoint(verticies_x[i], verticies_y[i]);
}

bool StarLikeDomain::is_star_like(float x, float y) const
{
    if (count < 3)
        return false;
    for (int32 i = 0; i < count; i++) {
        int32 previous = i == 0 ? count - 1 : i - 1;
        float ax = verticies_x[previous], ay = verticies_y[previous];
        // The strict test refuses points on an edge and polygons listed the other way round. For
        // the edge from (0, 0) to (10, 0), the point (5, 5) gives 50 and passes, while (5, 0)
        // gives 0 and fails.
        if (!(cross(verticies_x[i] - ax, verticies_y[i] - ay, x - ax, y - ay) > 0))
            return false;
    }
    return true;
}

int32 StarLikeDomain::MoveCentre(BPoint p)
{
    if (init_status != 0)
        return -1;
    if (is_star_like(p)) {
        centre = p;
        return 0;
    }
    BPoint inside = centre;
    BPoint outside = p;
    // Ten halvings narrow the gap to 1/1024 of the way. Points that pass the test form a convex
    // region, so the line crosses its border once, and inside only takes points that passed.
    for (int32 step = 0; step < 10; step++) {
        BPoint middle((inside.x + outside.x) / 2, (inside.y + outside.y) / 2);
        if (is_star_like(middle))
            inside = middle;
        else
            outside = middle;
    }
    centre = inside;
    return 1;
}

int32 StarLikeDomain::AddVertex(int32 i, BPoint /*point*/)
{
    if (init_status != 0 || i < 0 || i >= count)
        return -1;
    // Growing comes before any shifting, so a failed allocation leaves the polygon unchanged.
    if (count == capacity && !grow(capacity + 20))
        return -1;
    int32 previous = i == 0 ? count - 1 : i - 1;
    // The midpoint of the edge ending at vertex i leaves the outline as it was: between (0, 0) and
    // (10, 0) the new vertex is (5, 0).
    float x = (verticies_x[previous] + verticies_x[i]) / 2;
    float y = (verticies_y[previous] + verticies_y[i]) / 2;
    // Copies from the end downwards so that no vertex is overwritten before it has moved.
    for (int32 j = count; j > i; j--) {
        verticies_x[j] = verticies_x[j - 1];
        verticies_y[j] = verticies_y[j - 1];
    }
    verticies_x[i] = x;
    verticies_y[i] = y;
    count++;
    return 0;
}

int32 StarLikeDomain::MoveVertex(int32 i, BPoint p)
{
    // 2 means refused, 1 stopped at a spoke and 0 moved all the way.
    if (init_status != 0 || i < 0 || i >= count)
        return 2;
    const float vx = verticies_x[i], vy = verticies_y[i];
    const int32 neighbours[2] = {i == 0 ? count - 1 : i - 1, i + 1 == count ? 0 : i + 1};
    for (int32 neighbour : neighbours) {
        // t is the fraction of the move at which it meets the segment from the centre to this
        // neighbour. The previous neighbour is tested first, and a hit there ends the call.
        float t = get_t(centre.x, centre.y, verticies_x[neighbour], verticies_y[neighbour], vx, vy,
                        p.x, p.y);
        if (t >= 0 && t <= 1) {
            // Stop at the spoke, and never quite at either end of the move.
            t = std::fmin(std::fmax(t, 0.01f), 0.99f);
            verticies_x[i] = vx + t * (p.x - vx);
            verticies_y[i] = vy + t * (p.y - vy);
            return 1;
        }
    }
    verticies_x[i] = p.x;
    verticies_y[i] = p.y;
    return 0;
}

float StarLikeDomain::get_t(float ax, float ay, float cx, float cy, float ex, float ey, float gx,
                            float gy)
{
    // A + s·(C - A) = E + t·(G - E), solved by crossing with each direction.
    float u = cross(cx - ax, cy - ay, gx - ex, gy - ey);
    // Parallel lines have no single crossing; -1e8 lies outside 0..1, so the caller takes it as no
    // hit.
    if (u == 0)
        return -1e8f;
    // Keeps the sign of a tiny divisor while bounding the quotients.
    if (std::fabs(u) < 0.00001)
        u = u < 0 ? -0.00001f : 0.00001f;
    // s is the position on the spoke and t the position on the move. For a spoke from (0, 0) to
    // (10, 0) and a move from (5, 5) to (5, -5), u is -100 and both come out as 0.5.
    float s = cross(gx - ex, gy - ey, ax - ex, ay - ey) / u;
    float t = cross(cx - ax, cy - ay, ax - ex, ay - ey) / u;
    if (s >= 0 && s <= 1)
        return t;
    return -1e8f;
}
