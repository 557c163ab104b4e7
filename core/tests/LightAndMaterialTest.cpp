/*
 * Checks the light, material and parameter objects that shading reads. A material keeps two lookup
 * tables in step with its exponent, a light keeps a unit direction and refuses input that cannot
 * give one, and the parameter object starts with usable defaults and swaps a part only for a
 * non-null replacement. The tests call setters and then read back through getters or table
 * pointers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Shading.h"

namespace {

TEST(LightAndMaterialTest, PowerTables)
{
    REFMaterialProperties material(1.0f, 1.0f, 0.5f, 50);
    // Both pointers are fetched once and read again after later SetExponent calls, so the tables
    // have to be refilled in place, not reallocated.
    const float* power = material.PowerTable();
    const int32* integer = material.IntegerPowerTable();
    EXPECT_EQ(power[0], 0.0f);
    EXPECT_EQ(power[2047], 1.0f);
    // (1/2047)^50 is below the smallest float.
    EXPECT_EQ(power[1], 0.0f);
    for (int32 i : {915, 1023, 1500, 2046})
        EXPECT_NEAR(power[i], std::pow(i / 2047.0, 50.0), std::pow(i / 2047.0, 50.0) * 1e-5) << i;
    // The integer table holds the even entries in 1/1024.
    EXPECT_EQ(integer[0], 0);
    // Integer entry i comes from float entry 2 * i: (2046 / 2047)^50 is about 0.97586, times 1024
    // is 999.28, truncated to 999.
    EXPECT_EQ(integer[1023], (int32)(1024.0f * power[2046]));
    EXPECT_EQ(integer[1023], 999);

    // Exponent 0: 1 everywhere but at 0.
    material.SetExponent(0);
    EXPECT_EQ(power[0], 0.0f);
    EXPECT_EQ(power[1], 1.0f);
    EXPECT_EQ(integer[1], 1024);
    // Exponent 1: the base itself.
    material.SetExponent(1);
    EXPECT_EQ(power[1000], 1000.0f / 2047.0f);
    // A negative exponent counts as 0 instead of looping without end.
    material.SetExponent(-3);
    EXPECT_EQ(material.Exponent(), 0);
    EXPECT_EQ(power[5], 1.0f);
}

TEST(LightAndMaterialTest, PowerTableReadAtACosine)
{
    REFMaterialProperties material(1.0f, 1.0f, 0.5f, 3);
    const float* power = material.PowerTable();
    EXPECT_EQ(SPhRP_power_at(power, -0.5f), 0.0f);
    EXPECT_EQ(SPhRP_power_at(power, 0.0f), 0.0f);
    // The index is truncated: 0.5 * 2047 = 1023.5 reads entry 1023. Cosines below 0 or above 1 are
    // held to the ends, and NaN reads as 0.
    EXPECT_EQ(SPhRP_power_at(power, 0.5f), power[1023]);
    EXPECT_EQ(SPhRP_power_at(power, 1.0f), 1.0f);
    EXPECT_EQ(SPhRP_power_at(power, 7.0f), 1.0f);
    EXPECT_EQ(SPhRP_power_at(power, std::nanf("")), 0.0f);
}

TEST(LightAndMaterialTest, DirectionIsNormalisedAndZeroKeepsIt)
{
    REFDirectionalLightSource light(REFPoint3D(1, 0, -0.5f), REFRGBColor(1, 1, 1), 1);
    REFPoint3D d = light.Direction();
    // The length is sqrt(1 + 0.25) = 1.118, so x becomes 1 / 1.118 = 0.8944.
    EXPECT_FLOAT_EQ(d.x, 0.8944272f);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    EXPECT_FLOAT_EQ(d.z, -0.4472136f);
    light.SetDirection(0, 0, 0);
    EXPECT_EQ(light.Direction().z, d.z);
    light.SetDirection(0, 3, 4);
    EXPECT_FLOAT_EQ(light.Direction().y, 0.6f);
    EXPECT_FLOAT_EQ(light.Direction().z, 0.8f);
    // No direction can be made of infinities or NaN.
    light.SetDirection(INFINITY, 0, 0);
    light.SetDirection(std::nanf(""), 1, 0);
    // The direction from (0, 3, 4) is still in place, so both calls were ignored as a whole.
    EXPECT_FLOAT_EQ(light.Direction().z, 0.8f);
}

TEST(LightAndMaterialTest, ParameterDefaultsAndSetters)
{
    SPhRP_Parameters parameters;
    REFPoint3D d = parameters.DirectionalLightSource()->Direction();
    EXPECT_FLOAT_EQ(d.x, 0.57735f);
    EXPECT_FLOAT_EQ(d.y, 0.57735f);
    EXPECT_FLOAT_EQ(d.z, -0.57735f);
    EXPECT_EQ(parameters.DirectionalLightSource()->Hardness(), 1.0f);
    EXPECT_EQ(parameters.DirectionalLightSource()->Intensity().g, 1.0f);
    EXPECT_EQ(parameters.AmbientLightSource()->Intensity().b, 1.0f);
    EXPECT_EQ(parameters.AmbientLightSource()->ShadowIntensity(), 0.7f);
    EXPECT_EQ(parameters.MaterialProperties()->KD(), 1.0f);
    EXPECT_EQ(parameters.MaterialProperties()->KA(), 1.0f);
    EXPECT_EQ(parameters.MaterialProperties()->KS(), 0.6f);
    EXPECT_EQ(parameters.MaterialProperties()->Exponent(), 45);
    EXPECT_FALSE(parameters.rectangle.IsValid());

    // Null keeps the current object; a new one replaces it.
    REFMaterialProperties* material = parameters.MaterialProperties();
    parameters.SetMaterialProperties(nullptr);
    EXPECT_EQ(parameters.MaterialProperties(), material);
    // The new object is handed over; the test keeps no pointer to delete it.
    parameters.SetMaterialProperties(new REFMaterialProperties(0.5f, 0.25f, 0.125f, 2));
    EXPECT_EQ(parameters.MaterialProperties()->KA(), 0.25f);
    EXPECT_EQ(parameters.MaterialProperties()->PowerTable()[2047], 1.0f);
    parameters.SetAmbientLightSource(
        new REFAmbientLightSource(REFRGBColor(0.1f, 0.2f, 0.3f), 0.5f));
    EXPECT_EQ(parameters.AmbientLightSource()->Intensity().r, 0.1f);
    parameters.SetDirectionalLightSource(nullptr);
    EXPECT_FLOAT_EQ(parameters.DirectionalLightSource()->Direction().x, 0.57735f);
}

} // namespace
