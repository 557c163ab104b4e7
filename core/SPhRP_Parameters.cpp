/*
 * Controls the lifetime of the lights and material that shading reads: the constructor allocates
 * defaults, a setter deletes the object it replaces, and the destructor deletes the current three.
 * A pointer taken from a getter dangles once a setter has replaced its object.
 */
#include "SPhRP_Parameters.h"

#include "REFAmbientLightSource.h"
#include "REFDirectionalLightSource.h"
#include "REFMaterialProperties.h"

SPhRP_Parameters::SPhRP_Parameters()
    : shadow_origin_n(0), shadow_origin_m(0), light_sine(0), light_cosine(1),
      rectangle(0, 0, -1, -1), shadow_columns(0), shadow_rows(0),
      m_directional_light(
          new REFDirectionalLightSource(REFPoint3D(1, 1, -1), REFRGBColor(1, 1, 1), 1.0f)),
      m_ambient_light(new REFAmbientLightSource(REFRGBColor(1, 1, 1), 0.7f)),
      m_material(new REFMaterialProperties(1.0f, 1.0f, 0.6f, 45))
{
}

SPhRP_Parameters::~SPhRP_Parameters()
{
    delete m_directional_light;
    delete m_ambient_light;
    delete m_material;
}

void SPhRP_Parameters::SetDirectionalLightSource(REFDirectionalLightSource* light)
{
    // Setting the current light again must not reach the delete, which would free the object being
    // kept.
    if (light == nullptr || light == m_directional_light)
        return;
    delete m_directional_light;
    m_directional_light = light;
}

void SPhRP_Parameters::SetAmbientLightSource(REFAmbientLightSource* light)
{
    if (light == nullptr || light == m_ambient_light)
        return;
    delete m_ambient_light;
    m_ambient_light = light;
}

void SPhRP_Parameters::SetMaterialProperties(REFMaterialProperties* material)
{
    if (material == nullptr)
        return;
    // Comes before the identity check, so passing the current material again after an edit
    // refreshes its tables.
    material->SpecularExponentChanged();
    if (material == m_material)
        return;
    delete m_material;
    m_material = material;
}
