// The shading parameters of a matter: their life, the matter's default light,
// and the light and material set and read.

#include "Matter.h"

#include "Shading.h"

bool Matter::create_shading_parameters()
{
    m_shading_parameters = new SPhRP_Parameters();
    return m_shading_parameters != nullptr;
}

void Matter::destroy_shading_parameters()
{
    delete m_shading_parameters;
    m_shading_parameters = nullptr;
}

// The matter's own lighting, replacing the parameters' construction
// defaults: light from (1, 0, -0.5) (normalised) at 1.118, ambient 0.5,
// hardness 0.8, shadow intensity 0.4; k_a 1, k_d 1, k_s 0.5, exponent 50.
void Matter::apply_default_illumination()
{
    illumination_t illumination = {1.0f, 0.0f, -0.5f, 1.118f, 1.118f, 1.118f,
                                   0.5f, 0.5f, 0.5f,  0.8f,   0.4f};
    material_t material = {1.0f, 1.0f, 0.5f, 50};
    SetIllumination(&illumination, &material, false);
}

void Matter::copy_illumination(Matter* source)
{
    illumination_t illumination;
    material_t material;
    source->Illumination(&illumination, &material);
    SetIllumination(&illumination, &material, false);
}

// The light and material of a matter's shading. Every field of the records
// is optional: a negative value (the callers use -1), a shadow intensity
// outside [0, 1] or a direction of (0, 0, 0) keeps the current value; NaN
// fails every test and so keeps it too.
int32 Matter::SetIllumination(illumination_t* illumination, material_t* material, bool render)
{
    if (m_shading_parameters == nullptr)
        return m_init_status;
    if (illumination != nullptr) {
        REFDirectionalLightSource* light = m_shading_parameters->DirectionalLightSource();
        light->SetDirection(illumination->light_x, illumination->light_y, illumination->light_z);
        REFRGBColor point = light->Intensity();
        if (illumination->I_p_r >= 0)
            point.r = illumination->I_p_r;
        if (illumination->I_p_g >= 0)
            point.g = illumination->I_p_g;
        if (illumination->I_p_b >= 0)
            point.b = illumination->I_p_b;
        light->SetIntensity(point);
        if (illumination->hardness >= 0)
            light->SetHardness(illumination->hardness);

        REFAmbientLightSource* ambient = m_shading_parameters->AmbientLightSource();
        REFRGBColor everywhere = ambient->Intensity();
        if (illumination->I_a_r >= 0)
            everywhere.r = illumination->I_a_r;
        if (illumination->I_a_g >= 0)
            everywhere.g = illumination->I_a_g;
        if (illumination->I_a_b >= 0)
            everywhere.b = illumination->I_a_b;
        ambient->SetIntensity(everywhere);
        if (illumination->shadow_intensity >= 0 && illumination->shadow_intensity <= 1)
            ambient->SetShadowIntensity(illumination->shadow_intensity);
    }
    if (material != nullptr) {
        REFMaterialProperties* properties = m_shading_parameters->MaterialProperties();
        if (material->k_a >= 0)
            properties->SetKA(material->k_a);
        if (material->k_d >= 0)
            properties->SetKD(material->k_d);
        if (material->k_s >= 0)
            properties->SetKS(material->k_s);
        // Rebuilding the power tables is the costly part; only a new
        // exponent needs it.
        if (material->exponent >= 0 && material->exponent != properties->Exponent())
            properties->SetExponent(material->exponent);
    }
    // The coefficients and the shadow are those of the old light.
    m_coefficients_current = false;
    if (render && m_init_status == 0)
        RenderClay(ImageBounds());
    return m_init_status;
}

int32 Matter::Illumination(illumination_t* illumination, material_t* material)
{
    // Returns before writing anything, so the caller's records keep whatever they held.
    if (m_shading_parameters == nullptr)
        return m_init_status;
    if (illumination != nullptr) {
        const REFDirectionalLightSource* light = m_shading_parameters->DirectionalLightSource();
        const REFAmbientLightSource* ambient = m_shading_parameters->AmbientLightSource();
        REFPoint3D direction = light->Direction();
        REFRGBColor point = light->Intensity();
        REFRGBColor everywhere = ambient->Intensity();
        illumination->light_x = direction.x;
        illumination->light_y = direction.y;
        illumination->light_z = direction.z;
        illumination->I_p_r = point.r;
        illumination->I_p_g = point.g;
        illumination->I_p_b = point.b;
        illumination->I_a_r = everywhere.r;
        illumination->I_a_g = everywhere.g;
        illumination->I_a_b = everywhere.b;
        illumination->hardness = light->Hardness();
        illumination->shadow_intensity = ambient->ShadowIntensity();
    }
    if (material != nullptr) {
        const REFMaterialProperties* properties = m_shading_parameters->MaterialProperties();
        material->k_a = properties->KA();
        material->k_d = properties->KD();
        material->k_s = properties->KS();
        material->exponent = properties->Exponent();
    }
    return m_init_status;
}
