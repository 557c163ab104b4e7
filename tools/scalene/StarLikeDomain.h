#pragma once

#include <Point.h>
#include <SupportDefs.h>

#include "ToolExport.h"

// A polygon that is star-shaped with respect to a movable centre: every
// edge, in the positive-cross vertex order (clockwise on the screen), has the
// centre strictly on its inner side. Owns its vertex arrays; not thread-safe.
class TOOL_EXPORT StarLikeDomain
{
public:
    // Copies the vertices (room for 20 more). Fewer than 3 vertices, or a
    // centre the polygon is not star-shaped around, leave the domain not
    // valid.
    StarLikeDomain(BPoint centre, BPoint* verticies, int32 count);
    // A copy of other; a copy of a domain that is not valid is not valid and
    // empty.
    explicit StarLikeDomain(StarLikeDomain* other);
    ~StarLikeDomain();
    StarLikeDomain(const StarLikeDomain&) = delete;
    StarLikeDomain& operator=(const StarLikeDomain&) = delete;

    // 0 valid, -1 not.
    int32 InitStatus() const { return init_status; }
    int32 CountVerticies() const { return count; }
    BPoint Centre() const { return centre; }
    float* GetVerticiesX() const { return verticies_x; }
    float* GetVerticiesY() const { return verticies_y; }
    // (-200, -200) for an index outside the vertices or a domain that is not
    // valid.
    BPoint VertexAt(int32 i) const;

    // Moves the centre to p when the polygon is star-shaped around p (0);
    // otherwise as far towards p as 10 bisection steps find star-shaped (1).
    // -1 for a domain that is not valid.
    int32 MoveCentre(BPoint p);
    // Inserts a vertex before vertex i, at the middle of the edge that ends
    // there (the point is not used). 0, or -1 for a bad index, a domain that
    // is not valid or no memory.
    int32 AddVertex(int32 i, BPoint point);
    // Moves vertex i to p (0), or, when the move would cross the spoke from
    // the centre to a neighbour, up to that spoke (1). 2 for a bad index or a
    // domain that is not valid.
    int32 MoveVertex(int32 i, BPoint p);

    bool is_star_like(float x, float y) const;
    bool is_star_like(BPoint p) const { return is_star_like(p.x, p.y); }
    // Where the move from E to G crosses the spoke from A to C, as a
    // parameter along E -> G, or -1e8 when the lines do not meet within the
    // spoke.
    static float get_t(float ax, float ay, float cx, float cy, float ex, float ey, float gx,
                       float gy);

private:
    bool grow(int32 capacity);

    float* verticies_x;
    float* verticies_y;
    int32 capacity;
    int32 count;
    BPoint centre;
    int32 init_status;
};
