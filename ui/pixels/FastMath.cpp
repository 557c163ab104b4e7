#include "pixels/FastMath.h"

#include <cmath>
#include <cstdlib>

static float* s_root_table = nullptr;
static float* s_reciprocal_root_table = nullptr;
static float* s_cos_pi_table = nullptr;

void FM_init()
{
    FM_cleanup();
    s_root_table = (float*)std::malloc(FM_ROOT_TABLE_SIZE * sizeof(float));
    s_reciprocal_root_table = (float*)std::malloc(FM_ROOT_TABLE_SIZE * sizeof(float));
    s_cos_pi_table = (float*)std::malloc(FM_COS_PI_TABLE_SIZE * sizeof(float));
    if (s_root_table && s_reciprocal_root_table) {
        for (int i = 0; i < FM_ROOT_TABLE_SIZE; i++) {
            double value = 1.0 + i / 1024.0;
            s_root_table[i] = (float)std::sqrt(value);
            s_reciprocal_root_table[i] = (float)(1.0 / std::sqrt(value));
        }
    }
    if (s_cos_pi_table) {
        for (int i = 0; i < FM_COS_PI_TABLE_SIZE; i++)
            s_cos_pi_table[i] = (float)std::cos(i * 3.141592654 / 1024.0);
    }
}

void FM_cleanup()
{
    std::free(s_root_table);
    std::free(s_reciprocal_root_table);
    std::free(s_cos_pi_table);
    s_root_table = nullptr;
    s_reciprocal_root_table = nullptr;
    s_cos_pi_table = nullptr;
}

const float* FM_GET_ROOT_TABLE()
{
    return s_root_table;
}

const float* FM_GET_RECIPROCAL_ROOT_TABLE()
{
    return s_reciprocal_root_table;
}

const float* FM_GET_COS_PI_TABLE()
{
    return s_cos_pi_table;
}

uint32_t fsqrti(uint32_t n)
{
    if (n == 0)
        return 0;
    // Largest j with 4^j <= n, then one bit of the root per step from the top.
    int j = 0;
    while (j < 15 && (uint32_t)1 << (2 * (j + 1)) <= n)
        j++;
    uint32_t root = (uint32_t)1 << j;
    uint32_t square = (uint32_t)1 << (2 * j);
    for (int p = j - 1; p >= 0; p--) {
        uint64_t candidate = (uint64_t)square + (((uint64_t)2 * root + ((uint64_t)1 << p)) << p);
        if (candidate <= n) {
            root += (uint32_t)1 << p;
            square = (uint32_t)candidate;
        }
    }
    return root;
}

float fsqrt(float x)
{
    uint32_t a = (uint32_t)(x * 16384.0f);
    if (a < 2)
        return a * 0.01f;
    return fsqrti(a) * 0.0078125f;
}

namespace {

// The tables exist from the moment the library is loaded until it unloads.
struct TableLifetime
{
    TableLifetime() { FM_init(); }
    ~TableLifetime() { FM_cleanup(); }
};

} // namespace

// Constructed before any other static object of the library that could use
// the tables.
__attribute__((init_priority(101))) static TableLifetime s_table_lifetime;
