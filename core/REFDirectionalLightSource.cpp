/*
 * Keeps the light's direction at unit length by normalising each new vector in one place,
 * SetDirection, which the constructor also goes through.
 */
#include "REFDirectionalLightSource.h"

#include <cmath>

REFDirectionalLightSource::REFDirectionalLightSource(REFPoint3D direction, REFRGBColor intensity,
                                                     float hardness)
    : m_direction(0, 0, 0), m_intensity(intensity), m_hardness(hardness)
{
    // The zero vector set above stays if the argument is rejected here.
    SetDirection(direction.x, direction.y, direction.z);
}

void REFDirectionalLightSource::SetDirection(float x, float y, float z)
{
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return;
    float length = std::sqrt(x * x + y * y + z * z);
    // A vector whose length is not a positive finite float has no direction.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    m_direction = REFPoint3D(x / length, y / length, z / length);
}
