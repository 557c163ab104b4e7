#pragma once

#include "REFPoint3D.h"
#include "REFRGBColor.h"

// One light from a direction: where it travels (a unit vector; z < 0 falls
// onto the relief), its intensity per channel and the width of the soft edge
// of the shadows it casts, in degrees.
class REFDirectionalLightSource
{
public:
    // The direction goes through SetDirection.
    REFDirectionalLightSource(REFPoint3D direction, REFRGBColor intensity, float hardness);

    // Takes (x, y, z) normalised, unless all three are 0 or the vector has no
    // finite length, which keeps the current direction.
    void SetDirection(float x, float y, float z);
    REFPoint3D Direction() const { return m_direction; }

    void SetIntensity(REFRGBColor intensity) { m_intensity = intensity; }
    REFRGBColor Intensity() const { return m_intensity; }

    void SetHardness(float hardness) { m_hardness = hardness; }
    float Hardness() const { return m_hardness; }

private:
    REFPoint3D m_direction;
    REFRGBColor m_intensity;
    float m_hardness;
};
