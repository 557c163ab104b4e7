#pragma once

#include "ScaleneShape.h"
#include "ShapeEditorShader.h"

// The Scalene editor's form preview: a lit top view of the tool's pyramid at
// scale 1 (a vertex offset in the tool is a pixel offset from the frame's
// centre here), with a hot spot on every vertex and on the centre. The
// preview edits a copy of the tool's polygon of its own and hands the whole
// polygon, derived arrays included, over to the tool after every vertex edit
// (each step of a drag, each vertex added or deleted); the depth and the
// plateau ratio are handed over when their drag ends.
//
// Gestures (primary button): drag a vertex (it stops 2 pixels before its
// neighbours' spokes and outside the 8-pixel circles around the centre and
// the neighbours, and within half the frame's width of the centre), drag the
// centre for the depth, drag elsewhere to turn the polygon; with Shift, press
// to add a vertex there, or drag the centre for the ratio; with Command (or
// Control), press a vertex to delete it.
//
// Used with the host window locked; a press runs on the host's press thread
// and locks the host for each step.
class ScaleneDirectShader : public ShapeEditorShader
{
public:
    ScaleneDirectShader(BRect frame, const char* name, rgb_color colour, ScaleneShape* tool);

    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    void ComputeShadeingCoefficients() override;
    // Copies the tool's ratio, depth, count and arrays again and recomputes
    // the derived arrays of the copy.
    void TakeToolParameters();

    // Recomputes the directions, edges and face normals from the vertices.
    void compute_parameters();
    // Inserts (x, y) as vertex i when it lies more than sqrt(65) from the
    // centre and from both neighbours and more than 3 pixels from their
    // spoke lines; otherwise nothing. True when it was inserted.
    bool add_vertex(int32 i, float x, float y);
    // Removes vertex i when its neighbours' spokes still turn the right way
    // and more than three vertices remain. True when it was removed.
    bool delete_vertex(int32 i);
    // Moves vertex i towards (x, y) as far as the limits allow.
    void move_vertex(int32 i, float x, float y);

    int32 Count() const { return m_count; }
    float VertexX(int32 i) const { return m_polygon.vertex_x[i]; }
    float VertexY(int32 i) const { return m_polygon.vertex_y[i]; }
    float ShownRatio() const { return m_shown_ratio; }
    float ShownDepth() const { return m_shown_depth; }
    float FacetNormalX(int32 i) const { return m_facet_normal_x[i]; }
    float FacetNormalY(int32 i) const { return m_facet_normal_y[i]; }
    float FacetNormalZ(int32 i) const { return m_facet_normal_z[i]; }

protected:
    // Every vertex and the centre.
    void DrawHotspots() override;

private:
    // Edge i and its face normal from vertices i and i + 1.
    void compute_edge(int32 i);
    void compute_direction(int32 i);
    // Half the frame's width: how far vertices may lie from the centre.
    float half_width() const;
    // The index of the first vertex within 4 pixels of (dx, dy), or -1.
    int32 vertex_at(float dx, float dy) const;
    void drag(int32 kind, int32 vertex, BPoint where);
    // A copy of the polygon as it is now, on its way to the tool.
    ToolHandOver polygon_hand_over() const;

    float m_add_radius = 4;
    float m_hit_radius_squared = 16;
    float m_shown_ratio;
    float m_shown_depth;
    int32 m_count = 0;
    scalene_polygon m_polygon = {};
    float m_facet_normal_x[SCALENE_MAX_VERTICIES] = {};
    float m_facet_normal_y[SCALENE_MAX_VERTICIES] = {};
    float m_facet_normal_z[SCALENE_MAX_VERTICIES] = {};
    ScaleneShape* m_tool;
};

// The sector of the unit direction (ux, uy) among n spokes: the k from which
// the search starting at start first finds spoke k passed (or met) and spoke
// k + 1 not yet reached; start when two rounds find none.
int32 scalene_sector(const float* directionX, const float* directionY, int32 n, float ux, float uy,
                     int32 start);
