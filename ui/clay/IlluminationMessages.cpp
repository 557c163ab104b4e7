#include "clay/IlluminationMessages.h"

#include <cstdio>
#include <cstring>

#include <Message.h>
#include <TypeConstants.h>

namespace {

// A prefix and a field name joined into one key.
class Key
{
public:
    Key(const char* prefix) : m_prefix_length(0), m_valid(true)
    {
        if (prefix == nullptr)
            return;
        size_t length = strlen(prefix);
        if (length > ILLUMINATION_MAX_PREFIX_LENGTH) {
            m_valid = false;
            return;
        }
        memcpy(m_buffer, prefix, length);
        m_prefix_length = length;
    }

    bool IsValid() const { return m_valid; }

    const char* operator()(const char* name)
    {
        size_t length = strlen(name);
        if (length > sizeof(m_buffer) - m_prefix_length - 1)
            length = sizeof(m_buffer) - m_prefix_length - 1;
        memcpy(m_buffer + m_prefix_length, name, length);
        m_buffer[m_prefix_length + length] = '\0';
        return m_buffer;
    }

private:
    char m_buffer[ILLUMINATION_MAX_PREFIX_LENGTH + 32];
    size_t m_prefix_length;
    bool m_valid;
};

// Archiving again into a message that holds the key updates its first value
// instead of adding a second one that readers would never see.
status_t put_float(BMessage* message, const char* key, float value)
{
    type_code type;
    if (message->GetInfo(key, &type, (int32*)nullptr) == B_OK && type == B_FLOAT_TYPE)
        return message->ReplaceFloat(key, value);
    return message->AddFloat(key, value);
}

status_t put_int32(BMessage* message, const char* key, int32 value)
{
    type_code type;
    if (message->GetInfo(key, &type, (int32*)nullptr) == B_OK && type == B_INT32_TYPE)
        return message->ReplaceInt32(key, value);
    return message->AddInt32(key, value);
}

struct FloatField
{
    const char* name;
    float illumination_t::*member;
};

const FloatField kIlluminationFields[] = {
    {"light_x", &illumination_t::light_x},
    {"light_y", &illumination_t::light_y},
    {"light_z", &illumination_t::light_z},
    {"I_p_r", &illumination_t::I_p_r},
    {"I_p_g", &illumination_t::I_p_g},
    {"I_p_b", &illumination_t::I_p_b},
    {"I_a_r", &illumination_t::I_a_r},
    {"I_a_g", &illumination_t::I_a_g},
    {"I_a_b", &illumination_t::I_a_b},
    {"hardness", &illumination_t::hardness},
    {"shadow_intensity", &illumination_t::shadow_intensity},
};

struct MaterialField
{
    const char* name;
    float material_t::*member;
};

const MaterialField kMaterialFields[] = {
    {"k_d", &material_t::k_d},
    {"k_a", &material_t::k_a},
    {"k_s", &material_t::k_s},
};

} // namespace

status_t Archive_illumination_t(BMessage* message, illumination_t* illumination, const char* prefix)
{
    Key key(prefix);
    if (message == nullptr || illumination == nullptr || !key.IsValid())
        return B_BAD_VALUE;
    for (const FloatField& field : kIlluminationFields) {
        status_t status = put_float(message, key(field.name), illumination->*field.member);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

status_t Unarchive_illumination_t(BMessage* message, illumination_t* illumination,
                                  const char* prefix)
{
    Key key(prefix);
    if (message == nullptr || illumination == nullptr || !key.IsValid())
        return B_BAD_VALUE;
    // A missing key (or one of another type) leaves the field as it is.
    for (const FloatField& field : kIlluminationFields)
        message->FindFloat(key(field.name), &(illumination->*field.member));
    return B_OK;
}

status_t Archive_material_t(BMessage* message, material_t* material, const char* prefix)
{
    Key key(prefix);
    if (message == nullptr || material == nullptr || !key.IsValid())
        return B_BAD_VALUE;
    for (const MaterialField& field : kMaterialFields) {
        status_t status = put_float(message, key(field.name), material->*field.member);
        if (status != B_OK)
            return status;
    }
    return put_int32(message, key("exponent"), material->exponent);
}

status_t Unarchive_material_t(BMessage* message, material_t* material, const char* prefix)
{
    Key key(prefix);
    if (message == nullptr || material == nullptr || !key.IsValid())
        return B_BAD_VALUE;
    for (const MaterialField& field : kMaterialFields)
        message->FindFloat(key(field.name), &(material->*field.member));
    message->FindInt32(key("exponent"), &material->exponent);
    return B_OK;
}

void Print_illumination_t(illumination_t* illumination)
{
    if (illumination == nullptr)
        return;
    printf("Light direction: (%f, %f, %f)\n", illumination->light_x, illumination->light_y,
           illumination->light_z);
    printf("Directional intensities: (R:%f, G:%f, B:%f)\n", illumination->I_p_r,
           illumination->I_p_g, illumination->I_p_b);
    printf("Ambient intensities: (R:%f, G:%f, B:%f)\n", illumination->I_a_r, illumination->I_a_g,
           illumination->I_a_b);
    printf("Hardness: %f\n", illumination->hardness);
    printf("Shadow intensity: %f\n\n", illumination->shadow_intensity);
}

void Print_material_t(material_t* material)
{
    if (material == nullptr)
        return;
    printf("Diffuse reflection coefficient: %f\n", material->k_d);
    printf("Ambient reflection coefficient: %f\n", material->k_a);
    printf("Specular reflection coefficient: %f\n", material->k_s);
    printf("Specular exponent: %" B_PRId32 "\n\n", material->exponent);
}
