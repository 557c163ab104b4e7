#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <Message.h>

#include "DecayFunction.h"

namespace {

TEST(DecayFunctionTest, NewProfileIsARaisedCosine)
{
    DecayFunction profile(201);
    EXPECT_EQ(profile.Length(), 201);
    EXPECT_STREQ(profile.Name(), "Noname");
    EXPECT_EQ(profile.Kind(), DECAY_FUNCTION_FREEHAND);
    EXPECT_EQ(profile.Top(), BPoint(16, 1));
    EXPECT_EQ(profile.Bottom(), BPoint(48, 0));
    const float* s = profile.Samples();
    // Each sample is the nearest float to 0.5 + 0.5 cos(pi i / 50): cos(0) = 1,
    // cos(pi / 25) = 0.9921147, cos(pi / 2) = 0, cos(0.8 pi) = -0.8090170 and
    // cos(0.98 pi) = -0.9980267.
    struct Sample
    {
        int32 index;
        float value;
    };
    const Sample samples[] = {
        {0, 1.0f}, {2, 0.99605735f}, {25, 0.5f}, {40, 0.095491503f}, {49, 0.00098663579f}};
    for (const Sample& sample : samples)
        EXPECT_EQ(s[sample.index], sample.value) << sample.index;
    // s[49] = 0.00099 is not above 0.001.
    for (int32 i = 50; i < 201; i++)
        EXPECT_EQ(s[i], 0.0f) << i;
    EXPECT_EQ(profile.EffectiveLength(), 48);
}

TEST(DecayFunctionTest, GeneratedShapes)
{
    DecayFunction profile(201);
    profile.SetToLinear();
    EXPECT_EQ(profile.Kind(), DECAY_FUNCTION_LINEAR);
    const float* s = profile.Samples();
    EXPECT_EQ(s[16], 1.0f);
    EXPECT_EQ(s[32], 0.5f);
    EXPECT_EQ(s[48], 0.0f);
    EXPECT_EQ(s[100], 0.0f);
    EXPECT_EQ(profile.EffectiveLength(), 47);

    profile.SetToSine();
    EXPECT_EQ(profile.Kind(), DECAY_FUNCTION_SINE);
    EXPECT_EQ(s[10], 1.0f);
    EXPECT_NEAR(s[32], 0.5f, 1e-6f);
    EXPECT_NEAR(s[48], 0.0f, 1e-6f);
    EXPECT_EQ(s[49], 0.0f);

    // A Gaussian of half-width 16 around 16: exp(-1) at 32.
    profile.SetToExponential();
    EXPECT_EQ(profile.Kind(), DECAY_FUNCTION_EXPONENTIAL);
    EXPECT_EQ(s[16], 1.0f);
    EXPECT_NEAR(s[32], std::exp(-1.0f), 1e-6f);
    EXPECT_NEAR(s[48], std::exp(-4.0f), 1e-6f);
    EXPECT_EQ(s[49], 0.0f);

    // Moving the points and updating regenerates by the kind.
    profile.SetToLinear();
    profile.SetTop(BPoint(0, 1));
    profile.SetBottom(BPoint(100, 0));
    profile.UpdateFunction();
    EXPECT_NEAR(s[50], 0.5f, 1e-6f);
    profile.SetToFreehand();
    profile.SetTop(BPoint(0, 0.5f));
    profile.UpdateFunction();
    EXPECT_NEAR(s[50], 0.5f, 1e-6f);
}

TEST(DecayFunctionTest, ZeroProfileKeepsItsEffectiveLength)
{
    DecayFunction profile(201);
    std::memset(profile.Samples(), 0, 201 * sizeof(float));
    profile.FunctionChanged();
    EXPECT_EQ(profile.EffectiveLength(), 48);
}

// The effective length is the index of the last sample greater than 0.001.
// The float nearest 0.001 is 0.0010000000475, which is greater; the float
// below it, 0.00099999993, is not.
TEST(DecayFunctionTest, EffectiveLengthAtTheThreshold)
{
    struct Case
    {
        float tail;
        int32 effective;
    };
    const Case cases[] = {{0.001f, 2}, {std::nextafter(0.001f, 0.0f), 1}, {0.0011f, 2}};
    for (const Case& c : cases) {
        DecayFunction profile(5);
        const float samples[5] = {1.0f, 0.5f, c.tail, 0.0f, 0.0f};
        std::memcpy(profile.Samples(), samples, sizeof samples);
        profile.FunctionChanged();
        EXPECT_EQ(profile.EffectiveLength(), c.effective) << c.tail;
    }
}

TEST(DecayFunctionTest, SmoothingPassesInPlace)
{
    DecayFunction profile(6);
    float* s = profile.Samples();
    const float before[6] = {0, 3, 0, 0, 3, 9};
    std::memcpy(s, before, sizeof before);
    profile.Smooth();
    // Each mean sees its already smoothed left neighbour; s[0] and the last
    // two samples stay.
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[1], 1.0f);
    EXPECT_EQ(s[2], 1.0f / 3.0f);
    EXPECT_EQ(s[3], (1.0f / 3.0f + 0.0f + 3.0f) / 3.0f);
    EXPECT_EQ(s[4], 3.0f);
    EXPECT_EQ(s[5], 9.0f);
}

TEST(DecayFunctionTest, BrushFunctionAt)
{
    DecayFunction profile(201);
    const float* s = profile.Samples();
    EXPECT_EQ(profile.BrushFunctionAt((int32)-3), profile.BrushFunctionAt((int32)3));
    EXPECT_EQ(profile.BrushFunctionAt((int32)3), s[3]);
    EXPECT_EQ(profile.BrushFunctionAt(1.25f), profile.FineTable()[12]);
    EXPECT_FLOAT_EQ(profile.BrushFunctionAt(1.25f), s[1] + 0.2f * (s[2] - s[1]));
    EXPECT_EQ(profile.BrushFunctionAt(-1.25f), profile.BrushFunctionAt(1.25f));
    EXPECT_EQ(profile.BrushFunctionAt((int32)201), 0.0f);
    EXPECT_EQ(profile.BrushFunctionAt((int32)INT32_MIN), 0.0f);
}

// Past the last computed cell of the fine table (k >= 10 (length - 1)) the
// profile keeps its last sample up to distance length, then is 0; the table
// is never read outside its 10 * length entries.
TEST(DecayFunctionTest, BrushFunctionAtPastTheTable)
{
    DecayFunction profile(5);
    float* s = profile.Samples();
    const float samples[5] = {1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    std::memcpy(s, samples, sizeof samples);
    profile.FunctionChanged();
    EXPECT_FLOAT_EQ(profile.BrushFunctionAt(3.5f), 0.3f);
    EXPECT_EQ(profile.BrushFunctionAt(4.0f), 0.2f);
    EXPECT_EQ(profile.BrushFunctionAt(4.95f), 0.2f);
    EXPECT_EQ(profile.BrushFunctionAt(5.0f), 0.0f);
    EXPECT_EQ(profile.BrushFunctionAt(1e30f), 0.0f);
    EXPECT_EQ(profile.BrushFunctionAt(INFINITY), 0.0f);
    EXPECT_EQ(profile.BrushFunctionAt(std::nanf("")), 0.0f);
}

TEST(DecayFunctionTest, ArchiveRoundTrips)
{
    DecayFunction sine(201);
    sine.SetName("Soft");
    sine.SetBottom(BPoint(60, 0));
    sine.SetToSine();
    BMessage archive;
    ASSERT_EQ(sine.Archive(&archive), B_OK);
    EXPECT_FALSE(archive.HasData("function", B_RAW_TYPE));
    EXPECT_EQ(archive.GetInt32("length", 0), 201);
    EXPECT_EQ(archive.GetInt32("kind", -1), DECAY_FUNCTION_SINE);
    DecayFunction copy(201);
    ASSERT_EQ(copy.UnArchive(&archive), B_OK);
    EXPECT_STREQ(copy.Name(), "Soft");
    EXPECT_EQ(copy.Kind(), DECAY_FUNCTION_SINE);
    EXPECT_EQ(copy.Bottom(), BPoint(60, 0));
    EXPECT_EQ(0, std::memcmp(copy.Samples(), sine.Samples(), 201 * sizeof(float)));
    EXPECT_EQ(copy.EffectiveLength(), sine.EffectiveLength());

    // A freehand profile carries its samples.
    DecayFunction freehand(201);
    freehand.Samples()[100] = 0.25f;
    freehand.FunctionChanged();
    BMessage drawn;
    ASSERT_EQ(freehand.Archive(&drawn), B_OK);
    const void* data;
    ssize_t size;
    ASSERT_EQ(drawn.FindData("function", B_RAW_TYPE, &data, &size), B_OK);
    EXPECT_EQ(size, (ssize_t)(201 * sizeof(float)));
    ASSERT_EQ(copy.UnArchive(&drawn), B_OK);
    EXPECT_EQ(copy.Kind(), DECAY_FUNCTION_FREEHAND);
    EXPECT_EQ(copy.BrushFunctionAt((int32)100), 0.25f);
    EXPECT_EQ(copy.EffectiveLength(), 100);
    EXPECT_STREQ(copy.Name(), "Noname");

    // Archiving again into the same message updates it.
    freehand.SetName("Again");
    freehand.Samples()[100] = 0.5f;
    ASSERT_EQ(freehand.Archive(&drawn), B_OK);
    ASSERT_EQ(copy.UnArchive(&drawn), B_OK);
    EXPECT_STREQ(copy.Name(), "Again");
    EXPECT_EQ(copy.BrushFunctionAt((int32)100), 0.5f);
}

TEST(DecayFunctionTest, UnArchiveDefaults)
{
    BMessage empty;
    DecayFunction profile(201);
    profile.SetName("Kept");
    profile.SetToLinear();
    ASSERT_EQ(profile.UnArchive(&empty), B_OK);
    EXPECT_STREQ(profile.Name(), "Kept");
    EXPECT_EQ(profile.Length(), 201);
    EXPECT_EQ(profile.Kind(), DECAY_FUNCTION_FREEHAND);
    EXPECT_EQ(profile.Top(), BPoint(16, 1));
    EXPECT_EQ(profile.Bottom(), BPoint(48, 0));
    // No "function": the samples start at 0 rather than as left in memory.
    for (int32 i = 0; i < 201; i++)
        EXPECT_EQ(profile.Samples()[i], 0.0f);
    EXPECT_EQ(profile.UnArchive(nullptr), B_BAD_VALUE);
}

struct LengthCase
{
    int32 archived;
    int32 length;
};

// Lengths from stored brushes and settings files are bounded: nothing can
// make the profile allocate without limit or index past the distance table.
const LengthCase kLengthCases[] = {
    {201, 201}, {10, 10}, {1, 1}, {0, 201}, {-7, 201}, {202, 201}, {2000000000, 201},
};

TEST(DecayFunctionTest, ArchivedLengthIsBounded)
{
    for (const LengthCase& c : kLengthCases) {
        BMessage archive;
        archive.AddInt32("length", c.archived);
        archive.AddInt32("kind", DECAY_FUNCTION_FREEHAND);
        std::vector<float> samples(300, 0.75f);
        archive.AddData("function", B_RAW_TYPE, samples.data(), 300 * sizeof(float), false);
        DecayFunction profile(201);
        ASSERT_EQ(profile.UnArchive(&archive), B_OK) << c.archived;
        EXPECT_EQ(profile.Length(), c.length) << c.archived;
        EXPECT_EQ(profile.EffectiveLength(), c.length - 1) << c.archived;
        EXPECT_EQ(profile.BrushFunctionAt((int32)(c.length - 1)), 0.75f);
        EXPECT_EQ(profile.BrushFunctionAt((float)c.length - 0.5f), 0.75f);
        EXPECT_EQ(profile.BrushFunctionAt((int32)c.length), 0.0f);
    }
    EXPECT_EQ(DecayFunction(0).Length(), 1);
    EXPECT_EQ(DecayFunction(-5).Length(), 1);
    EXPECT_EQ(DecayFunction(100000).Length(), DECAY_FUNCTION_MAX_LENGTH);
}

TEST(DecayFunctionTest, UnArchiveOfOddFields)
{
    // A "function" shorter than the samples fills only its own length.
    BMessage shortFunction;
    shortFunction.AddInt32("length", 20);
    const float two[2] = {0.5f, 0.25f};
    shortFunction.AddData("function", B_RAW_TYPE, two, sizeof two, false);
    DecayFunction profile(201);
    ASSERT_EQ(profile.UnArchive(&shortFunction), B_OK);
    EXPECT_EQ(profile.Samples()[0], 0.5f);
    EXPECT_EQ(profile.Samples()[1], 0.25f);
    EXPECT_EQ(profile.Samples()[2], 0.0f);
    EXPECT_EQ(profile.EffectiveLength(), 1);

    // The old effective length (48) would lie past a profile of 20 samples
    // that are all 0.
    DecayFunction zeroed(201);
    BMessage zeros;
    zeros.AddInt32("length", 20);
    ASSERT_EQ(zeroed.UnArchive(&zeros), B_OK);
    EXPECT_LT(zeroed.EffectiveLength(), 20);

    // An unknown kind is a freehand profile.
    BMessage unknown;
    unknown.AddInt32("kind", 9);
    ASSERT_EQ(profile.UnArchive(&unknown), B_OK);
    EXPECT_EQ(profile.Kind(), DECAY_FUNCTION_FREEHAND);
}

} // namespace
