#pragma once

#include <Rect.h>
#include <SupportDefs.h>

#include "ToolExport.h"

// The parameter block of CDP_scalene: a pyramid with a flat top over a
// star-shaped polygon around the centre. Its height is depth at the plateau's
// rim (positive a bump, negative a dent) over the polygon scaled by ratio, and
// falls linearly to 0 on the border.
//
// The seven arrays belong to whoever owns the block (the Scalene tool, room
// for 100 vertices); the block never allocates or frees them. Vertices are
// offsets from the centre in clay coordinates (x right, y down), ordered so
// that consecutive ones turn with a positive cross product
// x[i]·y[i+1] − y[i]·x[i+1] > 0 (clockwise on the screen), and the polygon is
// star-shaped with respect to the centre.
class TOOL_EXPORT CDP_ScaleneParameters
{
public:
    // Only rectangle is set, to (0, 0, -1, -1).
    CDP_ScaleneParameters() : rectangle(0, 0, -1, -1) {}

    // The box of the vertices and the centre, grown by one cell on every
    // side.
    BRect UpdateRectangle() const;
    // Fills the directions, edge normals and edge distances from the
    // number_of_verticies vertices. Run it whenever the vertices change.
    void ComputeAdditionalParameters();

    float centre_x;
    float centre_y;
    BRect rectangle;
    float depth;
    float ratio;
    int32 number_of_verticies;
    float* vertex_x;
    float* vertex_y;
    // Unit vectors from the centre towards each vertex.
    float* direction_x;
    float* direction_y;
    // Distance of the line of edge i (vertex i to vertex i + 1, the last
    // closing to vertex 0) from the centre, and its unit normal pointing
    // away from the centre.
    float* edge_distance;
    float* edge_normal_x;
    float* edge_normal_y;
    // 0 adds the shape to the clay; any other value keeps the higher (bump)
    // or lower (dent) of the two.
    int32 writing_mode;
};
