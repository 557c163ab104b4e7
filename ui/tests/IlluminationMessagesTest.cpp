/*
 * Writes light and material records into a BMessage, reads them back and compares the result with
 * the constants they started from. The prefix given to an archive call goes in front of each key
 * name, so the unarchive call needs the same prefix to find the values. The tests also pin what
 * happens with keys that are absent, archived twice or of another type, with null arguments and
 * long prefixes, and in the printed text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <Message.h>

#include "clay/IlluminationMessages.h"

namespace {

const illumination_t kIllumination = {0.57735f, 0.57735f, -0.57735f, 0.8f, 0.7f, 0.6f,
                                      0.4f,     0.3f,     0.2f,      0.8f, 0.5f};
const material_t kMaterial = {1.0f, 0.9f, 0.5f, 45};

// Compares bytes, so two floats match only if their bits do; 0.0 and -0.0 would count as different
// here.
bool same(const illumination_t& a, const illumination_t& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Goes field by field, which keeps any padding in the struct out of the result.
bool same(const material_t& a, const material_t& b)
{
    return a.k_a == b.k_a && a.k_d == b.k_d && a.k_s == b.k_s && a.exponent == b.exponent;
}

TEST(IlluminationMessagesTest, RoundTripsWithAndWithoutPrefix)
{
    // The cast gives the braced list one element type; a bare nullptr beside string literals would
    // not let the compiler deduce it. A null prefix must act like an empty one.
    for (const char* prefix : {(const char*)nullptr, "", "enabled_", "disabled_"}) {
        BMessage message;
        illumination_t illumination = kIllumination;
        material_t material = kMaterial;
        ASSERT_EQ(Archive_illumination_t(&message, &illumination, prefix), B_OK);
        ASSERT_EQ(Archive_material_t(&message, &material, prefix), B_OK);
        std::string p = prefix ? prefix : "";
        EXPECT_EQ(message.GetFloat((p + "light_z").c_str(), 0), -0.57735f);
        EXPECT_EQ(message.GetFloat((p + "shadow_intensity").c_str(), 0), 0.5f);
        EXPECT_EQ(message.GetFloat((p + "k_d").c_str(), 0), 0.9f);
        EXPECT_EQ(message.GetInt32((p + "exponent").c_str(), 0), 45);
        // Eleven illumination values and four material values, each under its own name: a clash
        // between the two records would lower the count.
        EXPECT_EQ(message.CountNames(B_ANY_TYPE), 15);

        // Starting from zero, a field that unarchiving skipped would differ from the non-zero
        // constants.
        illumination_t readIllumination = {};
        material_t readMaterial = {};
        ASSERT_EQ(Unarchive_illumination_t(&message, &readIllumination, prefix), B_OK);
        ASSERT_EQ(Unarchive_material_t(&message, &readMaterial, prefix), B_OK);
        EXPECT_TRUE(same(readIllumination, kIllumination)) << p;
        EXPECT_TRUE(same(readMaterial, kMaterial)) << p;
    }
}

// Unarchiving must return B_OK although keys are absent, and leave those fields as the caller set
// them, so defaults can be loaded first. "enabled_k_s" exists with the wrong type, and k_s
// therefore stays 0.5.
TEST(IlluminationMessagesTest, ReadingReplacesOnlyPresentKeys)
{
    BMessage message;
    message.AddFloat("enabled_I_p_g", 1.5f);
    message.AddFloat("enabled_hardness", 3.0f);
    message.AddInt32("enabled_exponent", 7);
    // Another prefix and another type are not this record's keys.
    message.AddFloat("light_x", 9.0f);
    message.AddInt32("enabled_k_s", 1);

    illumination_t illumination = kIllumination;
    material_t material = kMaterial;
    ASSERT_EQ(Unarchive_illumination_t(&message, &illumination, "enabled_"), B_OK);
    ASSERT_EQ(Unarchive_material_t(&message, &material, "enabled_"), B_OK);
    illumination_t expected = kIllumination;
    expected.I_p_g = 1.5f;
    expected.hardness = 3.0f;
    EXPECT_TRUE(same(illumination, expected));
    material_t expectedMaterial = kMaterial;
    expectedMaterial.exponent = 7;
    EXPECT_TRUE(same(material, expectedMaterial));
}

TEST(IlluminationMessagesTest, ArchivingAgainUpdatesTheKeys)
{
    BMessage message;
    illumination_t illumination = kIllumination;
    ASSERT_EQ(Archive_illumination_t(&message, &illumination, "enabled_"), B_OK);
    illumination.light_x = 0.25f;
    // A plain AddFloat would append a second value under the same name, giving count 2 and leaving
    // readers with the old first value.
    ASSERT_EQ(Archive_illumination_t(&message, &illumination, "enabled_"), B_OK);
    type_code type;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("enabled_light_x", &type, &count), B_OK);
    EXPECT_EQ(count, 1);
    illumination_t read = {};
    Unarchive_illumination_t(&message, &read, "enabled_");
    EXPECT_EQ(read.light_x, 0.25f);
}

TEST(IlluminationMessagesTest, NullArgumentsAndLongPrefixes)
{
    BMessage message;
    illumination_t illumination = kIllumination;
    material_t material = kMaterial;
    EXPECT_EQ(Archive_illumination_t(nullptr, &illumination, nullptr), B_BAD_VALUE);
    EXPECT_EQ(Archive_illumination_t(&message, nullptr, nullptr), B_BAD_VALUE);
    EXPECT_EQ(Unarchive_illumination_t(nullptr, &illumination, nullptr), B_BAD_VALUE);
    EXPECT_EQ(Archive_material_t(&message, nullptr, nullptr), B_BAD_VALUE);
    EXPECT_EQ(Unarchive_material_t(&message, nullptr, nullptr), B_BAD_VALUE);
    EXPECT_TRUE(message.IsEmpty());

    // 79 characters of prefix are allowed, 80 are not.
    std::string longest(79, 'p');
    ASSERT_EQ(Archive_material_t(&message, &material, longest.c_str()), B_OK);
    EXPECT_EQ(message.GetInt32((longest + "exponent").c_str(), 0), 45);
    std::string tooLong(80, 'p');
    EXPECT_EQ(Archive_material_t(&message, &material, tooLong.c_str()), B_BAD_VALUE);
    EXPECT_EQ(Unarchive_material_t(&message, &material, tooLong.c_str()), B_BAD_VALUE);
    // These are the four keys stored under the 79-character prefix; the refused archive call added
    // none.
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 4);
}

// Floats print with six decimals, so 0.57735 appears as 0.577350. The diffuse coefficient is
// printed before the ambient one, although k_a comes first in the initializer.
TEST(IlluminationMessagesTest, Printers)
{
    illumination_t illumination = kIllumination;
    material_t material = kMaterial;
    testing::internal::CaptureStdout();
    Print_illumination_t(&illumination);
    Print_material_t(&material);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Light direction: (0.577350, 0.577350, -0.577350)\n"
                       "Directional intensities: (R:0.800000, G:0.700000, B:0.600000)\n"
                       "Ambient intensities: (R:0.400000, G:0.300000, B:0.200000)\n"
                       "Hardness: 0.800000\n"
                       "Shadow intensity: 0.500000\n\n"
                       "Diffuse reflection coefficient: 0.900000\n"
                       "Ambient reflection coefficient: 1.000000\n"
                       "Specular reflection coefficient: 0.500000\n"
                       "Specular exponent: 45\n\n");
}

} // namespace
