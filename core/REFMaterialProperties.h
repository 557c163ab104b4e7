#pragma once

#include <SupportDefs.h>

#define REF_POWER_TABLE_SIZE 2048
#define REF_INTEGER_POWER_TABLE_SIZE 1024

// How a surface reflects: diffuse, ambient and specular coefficients and the
// specular exponent n, with the table of powers (i/2047)^n the shading reads
// instead of calling pow.
class REFMaterialProperties
{
public:
    // Builds the power tables. A negative exponent counts as 0.
    REFMaterialProperties(float kD, float kA, float kS, int32 exponent);

    float KD() const { return m_k_d; }
    float KA() const { return m_k_a; }
    float KS() const { return m_k_s; }
    int32 Exponent() const { return m_exponent; }
    void SetKD(float kD) { m_k_d = kD; }
    void SetKA(float kA) { m_k_a = kA; }
    void SetKS(float kS) { m_k_s = kS; }
    // Stores the exponent (a negative one counts as 0) and rebuilds the tables.
    void SetExponent(int32 exponent);

    // Rebuilds both tables from the exponent: power[0] = 0 and
    // power[i] = (i/2047)^n for i = 1..2047, by repeated squaring in floats;
    // integer[j] = (int)(1024 * power[2j]).
    void SpecularExponentChanged();

    // REF_POWER_TABLE_SIZE entries; read with SPhRP_power_at.
    const float* PowerTable() const { return m_power_table; }
    // REF_INTEGER_POWER_TABLE_SIZE entries; kept up to date, not read by the
    // shading routines.
    const int32* IntegerPowerTable() const { return m_integer_power_table; }

private:
    float m_k_d;
    float m_k_a;
    float m_k_s;
    int32 m_exponent;
    float m_power_table[REF_POWER_TABLE_SIZE];
    int32 m_integer_power_table[REF_INTEGER_POWER_TABLE_SIZE];
};

// The power table read at a cosine c: 0 when c <= 0, 1 when c >= 1, otherwise
// power[(int)(c * 2047)]. A NaN (from a corrupt relief) reads as 0 rather
// than outside the table.
inline float SPhRP_power_at(const float* powerTable, float c)
{
    if (!(c > 0.0f))
        return 0.0f;
    if (c >= 1.0f)
        return 1.0f;
    return powerTable[(int32)(c * 2047.0f)];
}
