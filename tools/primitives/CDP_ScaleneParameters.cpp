#include "CDP_ScaleneParameters.h"

#include <cmath>

BRect CDP_ScaleneParameters::UpdateRectangle() const
{
    // Starting from 0 keeps the centre inside.
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int32 i = 0; i < number_of_verticies; i++) {
        minX = std::fmin(minX, vertex_x[i]);
        maxX = std::fmax(maxX, vertex_x[i]);
        minY = std::fmin(minY, vertex_y[i]);
        maxY = std::fmax(maxY, vertex_y[i]);
    }
    return BRect(minX - 1 + centre_x, minY - 1 + centre_y, maxX + 1 + centre_x,
                 maxY + 1 + centre_y);
}

void CDP_ScaleneParameters::ComputeAdditionalParameters()
{
    const int32 n = number_of_verticies;
    for (int32 i = 0; i < n; i++) {
        float r = std::sqrt(vertex_x[i] * vertex_x[i] + vertex_y[i] * vertex_y[i]);
        // A vertex on the centre has no direction; it breaks the star shape
        // anyway, and a zero vector keeps NaNs out of the sector search.
        if (r > 0) {
            direction_x[i] = vertex_x[i] / r;
            direction_y[i] = vertex_y[i] / r;
        } else {
            direction_x[i] = 0;
            direction_y[i] = 0;
        }
    }
    for (int32 i = 0; i < n; i++) {
        int32 j = i + 1 == n ? 0 : i + 1;
        float nx = vertex_y[j] - vertex_y[i];
        float ny = vertex_x[i] - vertex_x[j];
        float length = std::sqrt(nx * nx + ny * ny);
        if (length < 0.00001)
            length = 0.00001f;
        edge_normal_x[i] = nx / length;
        edge_normal_y[i] = ny / length;
        edge_distance[i] = edge_normal_x[i] * vertex_x[i] + edge_normal_y[i] * vertex_y[i];
    }
}
