/*
 * Supplies random input, zeroed output and one shared distance table for matters under test, plus
 * access to rubber cells and clay points by coordinate.
 */
#pragma once

// A matter over images of its own, for the matter tests.

#include <memory>
#include <random>
#include <vector>

#include "IMP_Distances.h"
#include "Matter.h"

inline IMP_Distances* shared_distances()
{
    // One table for the whole program, so tests can compare its pointer.
    static IMP_Distances s_distances(201);
    return &s_distances;
}

struct MatterImages
{
    MatterImages(int32 width, int32 height, uint32 seed = 1)
        : width(width), height(height), input((size_t)width * height), output(input.size(), 0)
    {
        std::mt19937 random(seed);
        for (uint32& pixel : input)
            pixel = random();
    }

    // The matter gets bare pointers into the vectors, so this object must outlive it.
    std::unique_ptr<Matter> Make(int32 border = 2)
    {
        return std::make_unique<Matter>(input.data(), output.data(), width, height, border,
                                        shared_distances());
    }

    uint32 In(int32 x, int32 y) const { return input[(size_t)y * width + x]; }
    uint32 Out(int32 x, int32 y) const { return output[(size_t)y * width + x]; }

    int32 width;
    int32 height;
    // Must stay declared before output, whose initializer reads its size.
    std::vector<uint32> input;
    std::vector<uint32> output;
};

inline rubber_t& cell_at(Matter& matter, int32 x, int32 y)
{
    // Cell (-b, -b) is index 0.
    int32 b = matter.GetBorderSize();
    return matter.GetRubber()[(size_t)(y + b) * matter.RubberIntegerWidth() + (x + b)];
}

inline float& clay_at(Matter& matter, int32 i, int32 j)
{
    return matter.GetClay()[(size_t)j * matter.ClayIntegerWidth() + i];
}
