#pragma once

#include <Rect.h>
#include <SupportDefs.h>

class REFAmbientLightSource;
class REFDirectionalLightSource;
class REFMaterialProperties;

// Everything the shading routines need besides their buffers: the light
// sources and material (owned), the rectangle to process and the frame of the
// shadow map. A Matter owns one; the lights and material change only through
// Matter::SetIllumination or the setters below.
//
// Not thread-safe: the owner serialises changes with the renders that read it
// (the document lock). Routines split across threads only read it, except the
// shadow frame, which SPhRP_prepare_shadow_frame writes before the rows are
// shared out.
class SPhRP_Parameters
{
public:
    // Light from (1, 1, -1) normalised with intensities (1, 1, 1) and
    // hardness 1; ambient (1, 1, 1) with shadow intensity 0.7; material
    // k_d 1, k_a 1, k_s 0.6, exponent 45; rectangle (0, 0, -1, -1).
    SPhRP_Parameters();
    ~SPhRP_Parameters();
    SPhRP_Parameters(const SPhRP_Parameters&) = delete;
    SPhRP_Parameters& operator=(const SPhRP_Parameters&) = delete;

    REFDirectionalLightSource* DirectionalLightSource() const { return m_directional_light; }
    REFAmbientLightSource* AmbientLightSource() const { return m_ambient_light; }
    REFMaterialProperties* MaterialProperties() const { return m_material; }

    // Each takes ownership of a non-null object and frees the one it replaces;
    // null is ignored. The material setter rebuilds the new material's power
    // tables.
    void SetDirectionalLightSource(REFDirectionalLightSource* light);
    void SetAmbientLightSource(REFAmbientLightSource* light);
    void SetMaterialProperties(REFMaterialProperties* material);

    // Rotated coordinates (N0, M0) of the shadow map's first cell.
    float shadow_origin_n;
    float shadow_origin_m;
    // The light's horizontal direction: s = light_y / |(light_x, light_y)|,
    // c = light_x / |(light_x, light_y)|.
    float light_sine;
    float light_cosine;
    // The area to process, set by the caller before each routine.
    BRect rectangle;
    // Size of the shadow map, written row by row.
    int32 shadow_columns;
    int32 shadow_rows;

private:
    REFDirectionalLightSource* m_directional_light;
    REFAmbientLightSource* m_ambient_light;
    REFMaterialProperties* m_material;
};
