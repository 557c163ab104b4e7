#pragma once

#include <SupportDefs.h>

// Room for the vertices of the polygon.
#define SCALENE_MAX_VERTICIES 100

// The arrays of a polygon as the tool stamps it: the vertices and what is
// derived from them (CDP_ScaleneParameters.h says what each holds), with
// room for SCALENE_MAX_VERTICIES; the count goes beside it.
struct scalene_polygon
{
    float vertex_x[SCALENE_MAX_VERTICIES];
    float vertex_y[SCALENE_MAX_VERTICIES];
    float direction_x[SCALENE_MAX_VERTICIES];
    float direction_y[SCALENE_MAX_VERTICIES];
    float edge_distance[SCALENE_MAX_VERTICIES];
    float edge_normal_x[SCALENE_MAX_VERTICIES];
    float edge_normal_y[SCALENE_MAX_VERTICIES];
};

// What the Scalene editor and its previews see of the tool: the polygon, the
// depth, the plateau ratio and the writing mode, as copies. The tool
// implements it; the editor parts include this instead of the tool, so the
// tool and its editor do not include each other.
//
// The readers may be called on any thread. The hand-overs take the
// document's lock, under which a stroke reads the shape: call them with no
// window locked. Contracts as in Scalene.h.
class ScaleneShape
{
public:
    // Copies the tool's arrays into polygon; returns the count.
    virtual int32 CopyPolygon(scalene_polygon* polygon) const = 0;
    virtual float GetDepth() const = 0;
    virtual float GetRatio() const = 0;
    virtual uint32 GetWritingMode() const = 0;

    // count vertices of polygon, with their derived arrays as given, become
    // the tool's; a count outside 3..SCALENE_MAX_VERTICIES is ignored.
    virtual void HandOverPolygon(int32 count, const scalene_polygon& polygon) = 0;
    virtual void SetDepth(float depth) = 0;
    virtual void SetRatio(float ratio) = 0;
    virtual void SetWritingMode(uint32 mode) = 0;

protected:
    ~ScaleneShape() = default;
};
