#pragma once

#include "ClayTool.h"

#include "CDP_ScaleneParameters.h"
#include "ScaleneShape.h"

// The clay tool that presses a flat-topped pyramid over a star-shaped polygon
// of 3 to 100 vertices into the clay at the press point.
//
// Vertices are offsets from the press point in image pixels, x right, y
// down, consecutive ones turning with a positive cross product (clockwise on
// the screen). The editor edits the arrays in place (GetParameters) and keeps
// the derived arrays up to date itself. Every slot of the arrays is set from
// the start (zero past the vertices), and the count never exceeds
// SCALENE_MAX_VERTICIES.
//
// Defaults: mode 0, the triangle (0, -20), (17.32051, 10), (-17.32051, 10),
// ratio 0.5, depth 8, then the stored "Defaults" set of the tool's
// preferences when there is one.
//
// Called like every tool (Transformer): on the press's thread with the
// document's lock held. The class lives in its add-on and is not exported:
// others reach it through the transformer interface (and, in the add-on's
// own code and its tests, through the inline accessors).
class Scalene : public ClayTool, public ScaleneShape
{
public:
    // Defaults, then the archive when one is given.
    explicit Scalene(BMessage* archive);
    ~Scalene() override;

    // QxAddOn's keys, then "depth", "ratio" (floats), "number_of_verticies",
    // "writing_mode" (int32) and a BPoint "vertex_<i>" for each vertex.
    // Returns 0.
    status_t Archive(BMessage* archive, bool deep = true) const override;
    // QxAddOn's keys, then, each when present, "writing_mode", "depth",
    // "ratio" and the polygon: "number_of_verticies" and that many vertex
    // points. A polygon that cannot be taken whole (a count outside 3..100 or
    // a missing vertex) leaves the tool's polygon as it was and gives -1;
    // otherwise the derived arrays are recomputed and the result is 0.
    int32 UnArchive(BMessage* archive) override;
    void SetDefaultParameters() override;
    // A new ScaleneEditor (0, 0, 244, 172) on this tool, which the caller
    // owns and deletes before the tool.
    QxAddOnEditorView* GetEditor() override;

    float GetDepth() const override { return m_parameters->depth; }
    void SetDepth(float depth) override { m_parameters->depth = depth; }
    float GetRatio() const override { return m_parameters->ratio; }
    void SetRatio(float ratio) override { m_parameters->ratio = ratio; }
    uint32 GetWritingMode() const override { return (uint32)m_parameters->writing_mode; }
    void SetWritingMode(uint32 mode) override { m_parameters->writing_mode = (int32)mode; }
    // The editor's count after it added or removed a vertex in the arrays;
    // a count outside 3..SCALENE_MAX_VERTICIES is ignored.
    void SetNumberOfVerticies(int32 count) override
    {
        if (count >= 3 && count <= SCALENE_MAX_VERTICIES)
            m_parameters->number_of_verticies = count;
    }
    int32 NumberOfVerticies() const override { return m_parameters->number_of_verticies; }
    // Hands out the count and the seven arrays (SCALENE_MAX_VERTICIES
    // entries each) to be edited in place.
    void GetParameters(int32* count, float** vertexX, float** vertexY, float** directionX,
                       float** directionY, float** edgeDistance, float** edgeNormalX,
                       float** edgeNormalY) override
    {
        const CDP_ScaleneParameters& p = *m_parameters;
        *count = p.number_of_verticies;
        *vertexX = p.vertex_x;
        *vertexY = p.vertex_y;
        *directionX = p.direction_x;
        *directionY = p.direction_y;
        *edgeDistance = p.edge_distance;
        *edgeNormalX = p.edge_normal_x;
        *edgeNormalY = p.edge_normal_y;
    }
    // Recomputes the derived arrays from the vertices.
    void ComputeAdditionalParameters() override { m_parameters->ComputeAdditionalParameters(); }

protected:
    // Presses the pyramid centred at (x, y).
    BRect Stamp(float x, float y, void** inputs) override;
    BRect StampRect(float x, float y) override;
    // The distance of the nearest edge line from the centre.
    float StampSize() const override;

private:
    CDP_ScaleneParameters* m_parameters;
    // The seven arrays, one block.
    float* m_arrays;
};
