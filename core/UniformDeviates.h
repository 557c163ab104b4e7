#pragma once

#include <SupportDefs.h>

// A small pseudo-random generator for tools: each value is the psdes hash
// (the four-round pseudo-DES of Numerical Recipes in C, 2nd edition) of the
// state (left, right); after a call the state is (0, value + 1).
// Not thread-safe: one generator per thread.
class UniformDeviates
{
public:
    UniformDeviates(uint32 left, uint32 right);

    void Seed(uint32 left, uint32 right);
    uint32 RandomUint32();
    // The next value times 2^-32, in [0, 1).
    float RandomFloat();

private:
    uint32 m_c1[4];
    uint32 m_c2[4];
    uint32 m_left;
    uint32 m_right;
};
