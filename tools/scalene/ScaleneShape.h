#pragma once

#include <SupportDefs.h>

// Room for the vertices of the polygon.
#define SCALENE_MAX_VERTICIES 100

// What the Scalene editor and its previews see of the tool: the polygon, the
// depth, the plateau ratio and the writing mode. The tool implements it; the
// editor parts include this instead of the tool, so the tool and its editor
// do not include each other. Contracts as in Scalene.h.
class ScaleneShape
{
public:
    virtual float GetDepth() const = 0;
    virtual void SetDepth(float depth) = 0;
    virtual float GetRatio() const = 0;
    virtual void SetRatio(float ratio) = 0;
    virtual uint32 GetWritingMode() const = 0;
    virtual void SetWritingMode(uint32 mode) = 0;
    virtual void SetNumberOfVerticies(int32 count) = 0;
    virtual int32 NumberOfVerticies() const = 0;
    virtual void GetParameters(int32* count, float** vertexX, float** vertexY, float** directionX,
                               float** directionY, float** edgeDistance, float** edgeNormalX,
                               float** edgeNormalY) = 0;
    virtual void ComputeAdditionalParameters() = 0;

protected:
    ~ScaleneShape() = default;
};
