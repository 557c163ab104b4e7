/*
 * Checks that the clay, a Matter's grid of float heights, survives FlattenClay and UnflattenClay
 * unchanged, that a flat one packs small and that broken buffers are refused. Tests set heights in
 * place through GetClay, run the writer with flatten() and, where reading is at stake, hand the
 * bytes, whole or altered, to the reader. The alterations rely on a 16-byte header, four signature
 * bytes and three big-endian words (width, height, deflated size), followed by a zlib stream.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <zlib.h>

#include <IMP_Distances.h>
#include <Matter.h>

#include "document/ClayCompression.h"

namespace {

// Owns the pixels and the distance table that the Matter is given by pointer. Members are built in
// declaration order, so matter has to stay last.
struct ClayMatter
{
    ClayMatter(int32 width, int32 height)
        : input((size_t)width * height), output(input.size()), distances(201),
          matter(input.data(), output.data(), width, height, 2, &distances)
    {
    }
    // The clay has one more column and row than the image: 37 x 23 pixels give 38 x 24 = 912
    // heights.
    size_t Points() const { return (size_t)matter.ClayIntegerWidth() * matter.ClayIntegerHeight(); }

    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    Matter matter;
};

std::vector<uint8> flatten(const Matter& matter)
{
    void* data = nullptr;
    uint32 size = 0;
    EXPECT_EQ(FlattenClay(&matter, &data, &size), 0);
    std::vector<uint8> bytes((uint8*)data, (uint8*)data + size);
    // The writer's buffer is released with free, the reader's heights with delete[]; the two must
    // not be swapped.
    std::free(data);
    return bytes;
}

// Heights of every kind come back bit for bit: flat, a smooth relief, noise,
// negative dents, the smallest and largest finite floats, negative zero.
TEST(ClayCompressionTest, HeightsComeBackBitForBit)
{
    struct Case
    {
        const char* name;
        float (*height)(int32 i, int32 j, std::mt19937& random);
    } cases[] = {
        {"flat", [](int32, int32, std::mt19937&) { return 0.0f; }},
        {"relief", [](int32 i, int32 j,
                      std::mt19937&) { return 6.0f * std::sin(i / 7.0f) * std::cos(j / 5.0f); }},
        {"noise",
         [](int32, int32, std::mt19937& random) {
             return std::uniform_real_distribution<float>(-50, 50)(random);
         }},
        {"extremes",
         [](int32 i, int32 j, std::mt19937&) {
             const float values[] = {std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::max(), -0.0f, 1e-30f};
             // Neighbours along a row or column take consecutive values; cell (4, 4) gives 8 % 5 =
             // 3, negative zero.
             return values[(i + j) % 5];
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClayMatter m(37, 23);
        std::mt19937 random(5);
        for (int32 j = 0; j < m.matter.ClayIntegerHeight(); j++)
            for (int32 i = 0; i < m.matter.ClayIntegerWidth(); i++)
                m.matter.GetClay()[j * m.matter.ClayIntegerWidth() + i] = c.height(i, j, random);
        std::vector<uint8> bytes = flatten(m.matter);

        float* clay = nullptr;
        int32 width = 0, height = 0;
        ASSERT_EQ(UnflattenClay(bytes.data(), (uint32)bytes.size(), &clay, &width, &height), 0);
        EXPECT_EQ(width, 38);
        EXPECT_EQ(height, 24);
        // Compares bytes, because == would take -0.0f for 0.0f.
        EXPECT_EQ(std::memcmp(clay, m.matter.GetClay(), m.Points() * sizeof(float)), 0);
        delete[] clay;
    }
}

// A flat clay, the common case, costs next to nothing.
TEST(ClayCompressionTest, FlatClayIsSmall)
{
    ClayMatter m(800, 600);
    std::vector<uint8> bytes = flatten(m.matter);
    // 801 x 601 heights are 1,925,604 bytes raw, so the limit asks for better than 480 to 1.
    EXPECT_LT(bytes.size(), 4000u) << "of " << m.Points() * 4;
}

// Every malformed buffer is refused without allocating a result.
TEST(ClayCompressionTest, MalformedBuffersAreRefused)
{
    ClayMatter m(9, 6);
    m.matter.GetClay()[12] = 3.5f;
    const std::vector<uint8> good = flatten(m.matter);

    // Rewrites the three header words and leaves the stream alone. The good buffer holds 10 x 7
    // heights, 280 bytes, while 10 x 8 asks for 320 and 10 x 6 for 240.
    auto with_header = [&](uint32 width, uint32 height, uint32 deflated) {
        std::vector<uint8> bytes = good;
        for (int k = 0; k < 4; k++) {
            bytes[4 + k] = (uint8)(width >> (24 - 8 * k));
            bytes[8 + k] = (uint8)(height >> (24 - 8 * k));
            bytes[12 + k] = (uint8)(deflated >> (24 - 8 * k));
        }
        return bytes;
    };
    // Heights that are not numbers, deflated as a writer would.
    std::vector<uint8> nan;
    {
        std::vector<uint8> planes(10 * 7 * 4, 0);
        uint32 bits = 0x7FC00000u;
        // One plane of 70 bytes for each byte of the float, lowest first: point 3 gets 0x00, 0x00,
        // 0xC0 and 0x7F at offsets 3, 73, 143 and 213.
        for (int plane = 0; plane < 4; plane++)
            planes[(size_t)plane * 70 + 3] = (uint8)(bits >> (8 * plane));
        uLongf size = compressBound((uLong)planes.size());
        nan.assign(16 + size, 0);
        compress(nan.data() + 16, &size, planes.data(), (uLong)planes.size());
        // compress has replaced the bound in size with the true length, which the header must
        // carry too, or the buffer would be refused for its length instead.
        nan.resize(16 + size);
        std::memcpy(nan.data(), good.data(), 12);
        for (int k = 0; k < 4; k++)
            nan[12 + k] = (uint8)(size >> (24 - 8 * k));
    }
    uint32 deflated = (uint32)good.size() - 16;

    struct Case
    {
        const char* name;
        std::vector<uint8> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8>(good.begin(), good.begin() + 16)},
        {"cut short", std::vector<uint8>(good.begin(), good.end() - 3)},
        {"signature",
         [&] {
             std::vector<uint8> b = good;
             b[0] ^= 1;
             return b;
         }()},
        {"no width", with_header(0, 7, deflated)},
        {"more heights than written", with_header(10, 8, deflated)},
        {"fewer heights than written", with_header(10, 6, deflated)},
        {"beyond the bound", with_header(1u << 15, 1u << 14, deflated)},
        {"more bytes claimed than given", with_header(10, 7, deflated + 1)},
        {"damaged stream",
         [&] {
             std::vector<uint8> b = good;
             b[20] ^= 0x55;
             b[21] ^= 0xAA;
             return b;
         }()},
        {"not a number", nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float* clay = nullptr;
        // -1 is no valid size, so it shows whether a refused read wrote to width.
        int32 width = -1, height = -1;
        EXPECT_EQ(UnflattenClay(c.bytes.data(), (uint32)c.bytes.size(), &clay, &width, &height),
                  -1);
        EXPECT_EQ(clay, nullptr);
        EXPECT_EQ(width, -1);
    }
    EXPECT_EQ(FlattenClay(nullptr, nullptr, nullptr), -1);
}

} // namespace
