#include "FastSqrt.h"

#include <cmath>
#include <cstdio>
#include <cstring>

extern const uint16 kFastSqrtfStoredTable[FASTSQRTF_TABLE_SIZE];

namespace {

uint16 sqrt_table[FASTSQRTF_TABLE_SIZE];

// The table starts as the stored one, so that fastsqrtf works in the
// initialisers of other files too.
struct TableLoader
{
    TableLoader() { std::memcpy(sqrt_table, kFastSqrtfStoredTable, sizeof sqrt_table); }
} table_loader;

uint16 table_entry(int32 i)
{
    double value =
        i < 2048 ? std::sqrt(1.0 + i / 2048.0) : std::sqrt(2.0 * (1.0 + (i - 2048) / 2048.0));
    float rounded = (float)value;
    uint32 bits;
    std::memcpy(&bits, &rounded, sizeof bits);
    // The top 11 of the 23 mantissa bits.
    return (uint16)((bits & 0x7FFFFF) >> 12);
}

} // namespace

extern "C" {

float fastsqrtf(float x)
{
    uint32 bits;
    std::memcpy(&bits, &x, sizeof bits);
    int32 exponent = (int32)(bits >> 23) - 127;
    // An odd exponent leaves a factor 2 under the root: the table's upper half.
    uint32 index = ((bits >> 12) & 0x7FF) + ((exponent & 1) ? 2048 : 0);
    uint32 result = (uint32)((exponent >> 1) + 127) << 23 | (uint32)sqrt_table[index] << 12;
    float root;
    std::memcpy(&root, &result, sizeof root);
    return root;
}

void build_fastsqrtf_table(bool print)
{
    for (int32 i = 0; i < FASTSQRTF_TABLE_SIZE; i++)
        sqrt_table[i] = table_entry(i);
    if (!print)
        return;
    std::printf("static short sqrttab[%d]={\n", FASTSQRTF_TABLE_SIZE);
    for (int32 i = 0; i < FASTSQRTF_TABLE_SIZE; i++) {
        std::printf("0x%X, ", sqrt_table[i]);
        if (i % 8 == 7 && i + 1 < FASTSQRTF_TABLE_SIZE)
            std::printf("\n");
    }
    std::printf("\n};\n");
}

int32 fastsqrti(int32 n)
{
    if (n <= 0)
        return 0;
    uint32 value = (uint32)n;
    // The largest power of 4 not above the value, then one binary digit of
    // the root at a time: (root + 2^p)^2 = square + (2 root + 2^p) 2^p.
    int32 j = 0;
    while (j < 15 && (1u << (2 * (j + 1))) <= value)
        j++;
    uint32 root = 1u << j;
    uint32 square = 1u << (2 * j);
    for (int32 p = j - 1; p >= 0; p--) {
        uint32 candidate = square + ((2 * root + (1u << p)) << p);
        if (candidate <= value) {
            root += 1u << p;
            square = candidate;
        }
    }
    return (int32)root;
}

const uint16* fastsqrtf_table()
{
    return sqrt_table;
}
}
