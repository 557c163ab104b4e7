/*
 * Owns the pixels and rubber cells of one test, wraps each block in a descriptor and hands these
 * out as pointer arrays. After construction the rubber maps each cell to its own position, and
 * tests change cells or pixels through accessors into the same vectors. The arrays point at
 * members, so the fixture must outlive their use.
 */
#pragma once

// Buffers for the renderer tests: an input image, its output and a rubber
// field with a border, with the descriptor lists the renderers take.

#include <cstring>
#include <random>
#include <vector>

#include "Rubber.h"
#include "TBC2DBuffer.h"

struct RubberFixture
{
    RubberFixture(int32 width, int32 height, int32 border)
        : width(width), height(height), border(border), input((size_t)width * height),
          output((size_t)width * height, 0),
          rubber((size_t)(width + 2 * border) * (height + 2 * border)),
          staged(rubber.size(), rubber_t{RUBBER_CELL_UNTOUCHED, RUBBER_CELL_UNTOUCHED})
    {
        BRect image(0, 0, width - 1, height - 1);
        // Right and bottom are inclusive: width 4 and border 2 give -2 to 5, the 8 cells of
        // RubberWidth().
        BRect field(-border, -border, width + border - 1, height + border - 1);
        rubberDescriptor = TBC2DBuffer(8, field, rubber.data());
        stagedDescriptor = TBC2DBuffer(8, field, staged.data());
        inputDescriptor = TBC2DBuffer(4, image, input.data());
        outputDescriptor = TBC2DBuffer(4, image, output.data());
        SetIdentity();
    }

    int32 RubberWidth() const { return width + 2 * border; }
    rubber_t& Cell(int32 x, int32 y)
    {
        // Coordinates start at -border: with width 4 and border 2, Cell(-1, 0) is index 2 * 8 + 1
        // = 17.
        return rubber[(size_t)(y + border) * RubberWidth() + (x + border)];
    }
    rubber_t& Staged(int32 x, int32 y)
    {
        return staged[(size_t)(y + border) * RubberWidth() + (x + border)];
    }
    uint32& In(int32 x, int32 y) { return input[(size_t)y * width + x]; }
    uint32& Out(int32 x, int32 y) { return output[(size_t)y * width + x]; }

    void SetIdentity()
    {
        for (int32 y = -border; y < height + border; y++)
            for (int32 x = -border; x < width + border; x++)
                Cell(x, y) = rubber_t{(float)x, (float)y};
    }

    void FillRandomImage(uint32 seed)
    {
        std::mt19937 random(seed);
        for (uint32& pixel : input)
            pixel = random();
    }

    void** RenderInputs()
    {
        lists[0] = &rubberDescriptor;
        lists[1] = &inputDescriptor;
        return lists;
    }
    void** WriteBackInputs()
    {
        // Shares its array with RenderInputs(), which puts the input image in slot 1, so either
        // call changes a list obtained earlier.
        lists[0] = &rubberDescriptor;
        lists[1] = &stagedDescriptor;
        lists[2] = &inputDescriptor;
        return lists;
    }
    void** Outputs()
    {
        outputList[0] = &outputDescriptor;
        return outputList;
    }

    int32 width;
    int32 height;
    int32 border;
    std::vector<uint32> input;
    std::vector<uint32> output;
    // Must stay declared before staged, whose initializer reads this vector's size.
    std::vector<rubber_t> rubber;
    std::vector<rubber_t> staged;
    TBC2DBuffer rubberDescriptor;
    TBC2DBuffer stagedDescriptor;
    TBC2DBuffer inputDescriptor;
    TBC2DBuffer outputDescriptor;
    void* lists[3];
    void* outputList[1];
};

// One 8-bit channel of a pixel.
inline uint32 channel(uint32 pixel, int32 c)
{
    // c runs from 0, the lowest byte, to 3: channel(0x80C80A00, 1) is 0x0A.
    return (pixel >> (8 * c)) & 0xff;
}
