// The handler's table square roots.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FastSqrt.h"

TEST(FastSqrtTest, StoredTableIsTheOneTheRuleBuilds)
{
    // Copied first, because the build writes into the same table that fastsqrtf_table() returns;
    // without the copy the table would be compared with itself.
    std::vector<uint16> stored(fastsqrtf_table(), fastsqrtf_table() + FASTSQRTF_TABLE_SIZE);
    build_fastsqrtf_table(false);
    for (int32 i = 0; i < FASTSQRTF_TABLE_SIZE; i++)
        ASSERT_EQ(fastsqrtf_table()[i], stored[i]) << "entry " << i;
    // sqrt(1) has no mantissa bits, sqrt(2) = 1.0110101000001...
    EXPECT_EQ(fastsqrtf_table()[0], 0);
    // The fraction of sqrt(2), 0.41421, times 2048 is 848.3, cut to 848 or 0x350.
    EXPECT_EQ(fastsqrtf_table()[2048], 0x350);
}

TEST(FastSqrtTest, RootsKeepElevenMantissaBits)
{
    EXPECT_EQ(fastsqrtf(4), 2.0f);
    EXPECT_EQ(fastsqrtf(0.25f), 0.5f);
    EXPECT_EQ(fastsqrtf(100), 10.0f);
    EXPECT_EQ(fastsqrtf(2), 1.4140625f); // 1 + 0x350 / 2048
    // Zero gives a tiny value rather than exactly 0, so only an upper limit is checked.
    EXPECT_LT(fastsqrtf(0), 1e-19f);
    // The argument's mantissa and the result's are both cut to 11 bits:
    // never above the root, less than 1.5 x 2^-11 below it.
    for (float x = 0.001f; x < 1e6f; x *= 1.37f) {
        float root = std::sqrt(x);
        // The small factor allows for float rounding in the comparison itself.
        EXPECT_LE(fastsqrtf(x), root * (1 + 1e-6f)) << x;
        EXPECT_GT(fastsqrtf(x), root * (1 - 1.5f / 2048)) << x;
    }
}

TEST(FastSqrtTest, IntegerRootIsTheFloor)
{
    struct Case
    {
        int32 n;
        int32 root;
    };
    // Negative numbers give 0. The last case is the largest input: 46340 squared is 2147395600,
    // and 46341 squared no longer fits in 32 bits.
    const Case cases[] = {{-5, 0},      {0, 0},       {1, 1},           {3, 1},
                          {4, 2},       {8, 2},       {9, 3},           {65280, 255},
                          {65535, 255}, {65536, 256}, {1 << 30, 32768}, {INT32_MAX, 46340}};
    for (const Case& c : cases)
        EXPECT_EQ(fastsqrti(c.n), c.root) << c.n;
    for (int32 n = 0; n < 5000; n++) {
        int32 r = fastsqrti(n);
        // With n below 5000 these squares can't overflow.
        ASSERT_TRUE(r * r <= n && (r + 1) * (r + 1) > n) << n;
    }
}

TEST(FastSqrtTest, PrintsTheTableAsSource)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* capture = open_memstream(&text, &size);
    ASSERT_NE(capture, nullptr);
    FILE* saved = stdout;
    stdout = capture;
    build_fastsqrtf_table(true);
    stdout = saved;
    // Closing the stream brings text and size up to date, so it must come before they are read.
    // The buffer is then the caller's to free.
    fclose(capture);
    std::string printed(text, size);
    free(text);
    EXPECT_EQ(printed.substr(0, 48), "static short sqrttab[4096]={\n0x0, 0x0, 0x0, 0x1,");
    EXPECT_EQ(printed.substr(printed.size() - 18), "0x7FE, 0x7FF, \n};\n");
    // Eight values a line: 512 lines of values between the two.
    size_t lines = 0;
    for (char c : printed)
        lines += c == '\n';
    // 4096 values at eight a line make 512, plus the opening and closing lines.
    EXPECT_EQ(lines, 514u);
}
