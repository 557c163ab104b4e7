/*
 * Checks how a matter takes, stores and applies its lighting. SetIllumination merges two optional
 * records into the stored state, where a negative number or a zero direction means keep the old
 * value, and Illumination copies the state out again. With its last argument true, SetIllumination
 * also renders, so those tests read the output pixels without a further render call. Each test
 * builds its own small matter, because accepted values stay in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "IMP_Distances.h"
#include "Matter.h"
#include "Shading.h"

namespace {

// A zero direction and negative numbers are the values that SetIllumination skips. Tests copy this
// record and fill in just what they want to change.
const illumination_t kUnchanged = {0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1};
const material_t kMaterialUnchanged = {-1, -1, -1, -1};

// Compares bytes, so the match is exact: even 0.0 and -0.0 differ. This relies on the record
// having no padding, whose content would be undefined.
bool same(const illumination_t& a, const illumination_t& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same(const material_t& a, const material_t& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A small matter over a grey picture.
struct SmallMatter
{
    SmallMatter(int32 width = 4, int32 height = 3)
        : input((size_t)width * height, 0xFF646464), output((size_t)width * height, 0),
          distances(8), matter(input.data(), output.data(), width, height, 2, &distances)
    {
    }

    // The buffers and the distance table are declared before the matter because members are built
    // in declaration order and the matter is given their addresses. A copy of this struct would
    // have a matter that still points into the original.
    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    Matter matter;
};

TEST(MatterIlluminationTest, DefaultsOfAFreshMatter)
{
    SmallMatter m;
    illumination_t il;
    material_t material;
    ASSERT_EQ(m.matter.Illumination(&il, &material), 0);
    // (1, 0, -0.5) normalised.
    EXPECT_FLOAT_EQ(il.light_x, 0.8944272f);
    EXPECT_FLOAT_EQ(il.light_y, 0.0f);
    EXPECT_FLOAT_EQ(il.light_z, -0.4472136f);
    EXPECT_EQ(il.I_p_r, 1.118f);
    EXPECT_EQ(il.I_p_b, 1.118f);
    EXPECT_EQ(il.I_a_g, 0.5f);
    EXPECT_EQ(il.hardness, 0.8f);
    EXPECT_EQ(il.shadow_intensity, 0.4f);
    EXPECT_EQ(material.k_a, 1.0f);
    EXPECT_EQ(material.k_d, 1.0f);
    EXPECT_EQ(material.k_s, 0.5f);
    EXPECT_EQ(material.exponent, 50);
    // Either record may be left out.
    EXPECT_EQ(m.matter.Illumination(nullptr, &material), 0);
    EXPECT_EQ(m.matter.Illumination(&il, nullptr), 0);
}

TEST(MatterIlluminationTest, NegativeFieldsAndZeroDirectionChangeNothing)
{
    SmallMatter m;
    illumination_t before, after;
    material_t materialBefore, materialAfter;
    m.matter.Illumination(&before, &materialBefore);
    illumination_t unchanged = kUnchanged;
    material_t materialUnchanged = kMaterialUnchanged;
    EXPECT_EQ(m.matter.SetIllumination(&unchanged, &materialUnchanged, false), 0);
    EXPECT_EQ(m.matter.SetIllumination(nullptr, nullptr, false), 0);
    m.matter.Illumination(&after, &materialAfter);
    EXPECT_TRUE(same(before, after));
    EXPECT_TRUE(same(materialBefore, materialAfter));
}

struct FieldCase
{
    const char* what;
    // A pointer to member lets one loop set a different field for each row.
    float illumination_t::*field;
    float value;
    // Whether SetIllumination should store the value or keep the old one.
    bool taken;
};

// Hardness has no upper limit at 1, while shadow intensity is accepted from 0 to 1 with both ends
// included. NaN must be refused too, which a plain test for a negative value would miss, since
// comparisons with NaN are false.
const FieldCase kFieldCases[] = {
    {"point green", &illumination_t::I_p_g, 0.3f, true},
    {"ambient red", &illumination_t::I_a_r, 0.0f, true},
    {"hardness -1", &illumination_t::hardness, -1.0f, false},
    {"hardness 2", &illumination_t::hardness, 2.0f, true},
    {"shadow -0.1", &illumination_t::shadow_intensity, -0.1f, false},
    {"shadow 1.5", &illumination_t::shadow_intensity, 1.5f, false},
    {"shadow 0", &illumination_t::shadow_intensity, 0.0f, true},
    {"shadow 1", &illumination_t::shadow_intensity, 1.0f, true},
    {"NaN", &illumination_t::I_p_b, NAN, false},
};

TEST(MatterIlluminationTest, EachFieldOnItsOwn)
{
    for (const FieldCase& c : kFieldCases) {
        // A fresh matter for each row, so that a value accepted earlier cannot hide or cause a
        // difference.
        SmallMatter m;
        illumination_t before;
        m.matter.Illumination(&before, nullptr);
        illumination_t change = kUnchanged;
        change.*c.field = c.value;
        m.matter.SetIllumination(&change, nullptr, false);
        illumination_t after;
        m.matter.Illumination(&after, nullptr);
        illumination_t expected = before;
        if (c.taken)
            expected.*c.field = c.value;
        // The whole record is compared, which also catches a change that spills into a
        // neighbouring field.
        EXPECT_TRUE(same(after, expected)) << c.what;
    }
}

TEST(MatterIlluminationTest, DirectionIsStoredNormalised)
{
    SmallMatter m;
    illumination_t change = kUnchanged;
    // The length of (0, -3, -4) is 5, which gives -0.6 and -0.8.
    change.light_x = 0;
    change.light_y = -3;
    change.light_z = -4;
    m.matter.SetIllumination(&change, nullptr, false);
    illumination_t after;
    m.matter.Illumination(&after, nullptr);
    EXPECT_FLOAT_EQ(after.light_y, -0.6f);
    EXPECT_FLOAT_EQ(after.light_z, -0.8f);
    EXPECT_EQ(after.hardness, 0.8f);
}

// A new exponent rebuilds the power tables: on a flat clay with the default
// light the highlight is the table at 915 of 2047, nothing to the 50th power
// but 1 to the 0th. Grey 100 under ip 1144, ia 512, D 457:
// ((512 + (1144 * 457 >> 10)) >> 2) * 100 = 25500 -> 99, and with Sp = 512
// another 1144 * 512 >> 4 = 36608 -> 242.
TEST(MatterIlluminationTest, NewExponentRebuildsThePowerTables)
{
    SmallMatter m;
    m.matter.EnableLayer(MATTER_LAYER_SURFACE);
    m.matter.RenderClay(m.matter.ImageBounds());
    for (uint32 pixel : m.output)
        EXPECT_EQ(pixel, 0xFF636363);
    material_t material = kMaterialUnchanged;
    material.exponent = 0;
    // No RenderClay call follows: the true argument redraws with the new table. The sum 25500 +
    // 36608 = 62108, shifted right by 8, is 242 or 0xF2.
    EXPECT_EQ(m.matter.SetIllumination(nullptr, &material, true), 0);
    for (uint32 pixel : m.output)
        EXPECT_EQ(pixel, 0xFFF2F2F2);
}

// A light from straight above casts no shadow: with the shadow layer alone
// every pixel is lit (S = 255, so grey 100 becomes 99), raised clay or not.
TEST(MatterIlluminationTest, LightFromStraightAboveCastsNoShadow)
{
    SmallMatter m(9, 7);
    // The clay has one more point per row than the image has pixels, so a 9 pixel wide image has
    // rows of 10 and this is column 4 of row 3.
    m.matter.GetClay()[3 * 10 + 4] = 40.0f;
    m.matter.EnableLayer(MATTER_LAYER_SHADOW);
    illumination_t above = kUnchanged;
    // The direction is taken as one vector: x and y stay 0 from the template and replace the old
    // ones, giving (0, 0, -1).
    above.light_z = -1;
    EXPECT_EQ(m.matter.SetIllumination(&above, nullptr, true), 0);
    for (uint32 pixel : m.output)
        EXPECT_EQ(pixel, 0xFF636363);
}

TEST(MatterIlluminationTest, UnusableMatter)
{
    std::vector<uint32> input(4), output(4);
    IMP_Distances distances(4);
    // The border of -1 is what makes this matter unusable; the buffers are large enough for 2 x 2
    // pixels.
    Matter matter(input.data(), output.data(), 2, 2, -1, &distances);
    illumination_t il = kUnchanged;
    material_t material = kMaterialUnchanged;
    EXPECT_EQ(matter.SetIllumination(&il, &material, true), -1);
    EXPECT_EQ(matter.Illumination(&il, &material), -1);
    // A failed read must leave the caller's record as it was.
    EXPECT_TRUE(same(il, kUnchanged));
}

} // namespace
