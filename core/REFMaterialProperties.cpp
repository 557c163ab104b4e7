/*
 * Rebuilds both power tables whenever the exponent is set, so that shading can look a power up by
 * index.
 */
#include "REFMaterialProperties.h"

REFMaterialProperties::REFMaterialProperties(float kD, float kA, float kS, int32 exponent)
    : m_k_d(kD), m_k_a(kA), m_k_s(kS), m_exponent(exponent < 0 ? 0 : exponent)
{
    SpecularExponentChanged();
}

void REFMaterialProperties::SetExponent(int32 exponent)
{
    m_exponent = exponent < 0 ? 0 : exponent;
    SpecularExponentChanged();
}

void REFMaterialProperties::SpecularExponentChanged()
{
    m_power_table[0] = 0.0f;
    for (int32 i = 1; i < REF_POWER_TABLE_SIZE; i++) {
        float base = (float)i / 2047.0f;
        float power = 1.0f;
        // Each set bit of n multiplies in one square: n = 5 takes base^1 and base^4.
        for (uint32 n = (uint32)m_exponent; n != 0; n >>= 1) {
            if (n & 1)
                power *= base;
            base *= base;
        }
        m_power_table[i] = power;
    }
    // The last j, 1023, reads entry 2046.
    for (int32 j = 0; j < REF_INTEGER_POWER_TABLE_SIZE; j++)
        m_integer_power_table[j] = (int32)(1024.0f * m_power_table[2 * j]);
}
