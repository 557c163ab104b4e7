/*
 * Hashes two state words in four rounds and feeds the result back as the next state, so equal
 * seeds give equal sequences. RandomFloat scales what RandomUint32 returns and so advances the
 * same sequence.
 */
#include "UniformDeviates.h"

#include <cmath>

UniformDeviates::UniformDeviates(uint32 left, uint32 right)
    : m_c1{0xbaa96887u, 0x1e17d32cu, 0x03bcdc3cu, 0x0f33d1b2u}, m_c2{0x4b0f3b58u, 0xe874f0c3u,
                                                                     0x6955c5a6u, 0x55a7ca46u}
{
    Seed(left, right);
}

void UniformDeviates::Seed(uint32 left, uint32 right)
{
    m_left = left;
    m_right = right;
}

uint32 UniformDeviates::RandomUint32()
{
    uint32 left = m_left;
    uint32 right = m_right;
    for (int i = 0; i < 4; i++) {
        uint32 swap = right;
        uint32 a = right ^ m_c1[i];
        uint32 low = a & 0xffffu;
        uint32 high = a >> 16;
        uint32 b = low * low + ~(high * high);
        b = (b >> 16) | (b << 16);
        right = left ^ ((b ^ m_c2[i]) + low * high);
        left = swap;
    }
    m_left = 0;
    // From here the sequence depends on m_right alone; a value of 0xffffffff wraps it to 0.
    m_right = right + 1;
    return right;
}

float UniformDeviates::RandomFloat()
{
    // The product rounds up to 1.0f for values within 2^-25 of 2^32; keep
    // the promise of [0, 1).
    float value = (float)((double)RandomUint32() * (1.0 / 4294967296.0));
    if (value >= 1.0f)
        value = std::nextafter(1.0f, 0.0f);
    return value;
}
