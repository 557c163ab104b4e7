/*
 * Checks the table-based and integer square roots against the standard library. The table tests
 * fetch the tables first and pass them to tsqrt and trsqrt on each call. Exact table entries, a
 * wide sweep of values and the limits of the integer range are covered separately.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pixels/FastMath.h"

namespace {

TEST(FastMathTest, TablesAreFilledAtLoad)
{
    const float* root = FM_GET_ROOT_TABLE();
    const float* reciprocal = FM_GET_RECIPROCAL_ROOT_TABLE();
    const float* cosPi = FM_GET_COS_PI_TABLE();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(reciprocal, nullptr);
    ASSERT_NE(cosPi, nullptr);
    EXPECT_FLOAT_EQ(root[0], 1.0f);
    // Entry i holds the root of 1 + i / 1024, so index 1024 stands for 2 and the last one, 3071,
    // for just under 4.
    EXPECT_FLOAT_EQ(root[1024], std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(reciprocal[3071], 1.0f / std::sqrt(1.0f + 3071.0f / 1024.0f));
    EXPECT_FLOAT_EQ(cosPi[0], 1.0f);
    // Entry i is the cosine of pi * i / 1024. Index 512 is a quarter turn, where rounding may
    // leave a tiny remainder.
    EXPECT_NEAR(cosPi[512], 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(cosPi[1024], -1.0f);
}

struct RootCase
{
    float value;
    float root;
    float reciprocal;
};

// Powers of four and two land exactly on table entries 0 and 1024.
const RootCase kRootCases[] = {
    {4.0f, 2.0f, 0.5f},
    {2.0f, std::sqrt(2.0f), 1.0f / std::sqrt(2.0f)},
    {0.25f, 0.5f, 2.0f},
    {1.0f, 1.0f, 1.0f},
    {1024.0f, 32.0f, 1.0f / 32.0f},
    {0.5f, std::sqrt(0.5f), std::sqrt(2.0f)},
};

TEST(FastMathTest, TableRootsOnExactEntries)
{
    const float* root = FM_GET_ROOT_TABLE();
    const float* reciprocal = FM_GET_RECIPROCAL_ROOT_TABLE();
    for (const RootCase& c : kRootCases) {
        EXPECT_FLOAT_EQ(tsqrt(root, c.value), c.root) << c.value;
        EXPECT_FLOAT_EQ(trsqrt(reciprocal, c.value), c.reciprocal) << c.value;
    }
}

TEST(FastMathTest, TableRootsStayWithinTheirResolution)
{
    const float* root = FM_GET_ROOT_TABLE();
    const float* reciprocal = FM_GET_RECIPROCAL_ROOT_TABLE();
    // The significand is resolved to 10 bits, so the relative error of the
    // root stays below 2^-11.
    for (float v = 1e-6f; v < 1e6f; v *= 1.37f) {
        float exact = std::sqrt(v);
        EXPECT_NEAR(tsqrt(root, v), exact, exact / 2048.0f) << v;
        EXPECT_NEAR(trsqrt(reciprocal, v), 1.0f / exact, 1.0f / exact / 2048.0f) << v;
    }
    // Zero need not give exactly zero, only something negligible.
    EXPECT_LT(tsqrt(root, 0.0f), 1e-19f);
}

TEST(FastMathTest, IntegerRoot)
{
    const struct
    {
        uint32_t n;
        uint32_t root;
    } cases[] = {{0, 0},
                 {1, 1},
                 {3, 1},
                 {4, 2},
                 {65280, 255},
                 {65536, 256},
                 {65535, 255},
                 {99, 9},
                 {0xFFFFFFFFu, 65535},
                 {0x40000000u, 32768},
                 {0x3FFFFFFFu, 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(fsqrti(c.n), c.root) << c.n;
    // The root is rounded down, so 99 gives 9 and not 10.
    for (uint32_t n = 0; n < 200000; n += 7)
        EXPECT_EQ(fsqrti(n), (uint32_t)std::floor(std::sqrt((double)n))) << n;
}

TEST(FastMathTest, FloatRoot)
{
    EXPECT_FLOAT_EQ(fsqrt(16.0f), 4.0f);
    EXPECT_FLOAT_EQ(fsqrt(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(fsqrt(1.0f / 16384.0f), 0.01f);
    // The input is scaled by 16384 and cut to an integer, so 1.9 steps give the same result as
    // one.
    EXPECT_FLOAT_EQ(fsqrt(1.9f / 16384.0f), 0.01f);
    // Here 2 * 16384 = 32768 has the integer root 181, and 181 / 128 is 1.4140625.
    EXPECT_FLOAT_EQ(fsqrt(2.0f), std::floor(std::sqrt(2.0f * 16384.0f)) / 128.0f);
}

} // namespace
