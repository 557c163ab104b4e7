#pragma once

#include "ClayTool.h"

#include "CDP_ScaleneParameters.h"
#include "ScaleneShape.h"

// The clay tool that presses a flat-topped pyramid over a star-shaped polygon
// of 3 to 100 vertices into the clay at the press point.
//
// Vertices are offsets from the press point in image pixels, x right, y
// down, consecutive ones turning with a positive cross product (clockwise on
// the screen). The editor edits a copy of its own, derived arrays included,
// and hands it over whole (HandOverPolygon). Every slot of the arrays is set
// from the start (zero past the vertices), and the count never exceeds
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
    // Holds the shape's lock, not the document's (see ClayTool).
    int32 UnArchive(BMessage* archive) override;
    void SetDefaultParameters() override;
    // A new ScaleneEditor (0, 0, 244, 172) on this tool, which the caller
    // owns and deletes before the tool.
    QxAddOnEditorView* GetEditor() override;

    int32 CopyPolygon(scalene_polygon* polygon) const override;
    float GetDepth() const override;
    float GetRatio() const override;
    uint32 GetWritingMode() const override;
    // Each takes the document's lock.
    void HandOverPolygon(int32 count, const scalene_polygon& polygon) override;
    void SetDepth(float depth) override;
    void SetRatio(float ratio) override;
    void SetWritingMode(uint32 mode) override;

    // For the add-on's tests, where no editor hands anything over: the count
    // and a count outside 3..SCALENE_MAX_VERTICIES ignored; the count and the
    // seven arrays (SCALENE_MAX_VERTICIES entries each), to be read.
    void SetNumberOfVerticies(int32 count)
    {
        std::lock_guard<std::mutex> lock(ShapeLock());
        if (count >= 3 && count <= SCALENE_MAX_VERTICIES)
            m_parameters->number_of_verticies = count;
    }
    int32 NumberOfVerticies() const
    {
        std::lock_guard<std::mutex> lock(ShapeLock());
        return m_parameters->number_of_verticies;
    }
    void GetParameters(int32* count, const float** vertexX, const float** vertexY,
                       const float** directionX, const float** directionY,
                       const float** edgeDistance, const float** edgeNormalX,
                       const float** edgeNormalY) const
    {
        std::lock_guard<std::mutex> lock(ShapeLock());
        *count = m_parameters->number_of_verticies;
        *vertexX = m_polygon->vertex_x;
        *vertexY = m_polygon->vertex_y;
        *directionX = m_polygon->direction_x;
        *directionY = m_polygon->direction_y;
        *edgeDistance = m_polygon->edge_distance;
        *edgeNormalX = m_polygon->edge_normal_x;
        *edgeNormalY = m_polygon->edge_normal_y;
    }

protected:
    // Presses the pyramid centred at (x, y).
    BRect Stamp(float x, float y, void** inputs) override;
    BRect StampRect(float x, float y) override;
    // The distance of the nearest edge line from the centre.
    float StampSize() const override;

private:
    CDP_ScaleneParameters* m_parameters;
    // The arrays the parameters point into; the count is the parameters'.
    scalene_polygon* m_polygon;
};
