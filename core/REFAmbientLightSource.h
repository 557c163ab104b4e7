#pragma once

#include "REFRGBColor.h"

// Light from everywhere: its intensity per channel, and the share of the
// directional light left in full shadow (0 to 1).
class REFAmbientLightSource
{
public:
    REFAmbientLightSource(REFRGBColor intensity, float shadowIntensity)
        : m_intensity(intensity), m_shadow_intensity(shadowIntensity)
    {
    }

    void SetIntensity(REFRGBColor intensity) { m_intensity = intensity; }
    REFRGBColor Intensity() const { return m_intensity; }

    void SetShadowIntensity(float shadowIntensity) { m_shadow_intensity = shadowIntensity; }
    float ShadowIntensity() const { return m_shadow_intensity; }

private:
    REFRGBColor m_intensity;
    float m_shadow_intensity;
};
