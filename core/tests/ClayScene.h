/*
 * Owns the memory of a small shading scene for tests and wraps it in the descriptors and pointer
 * lists that the routines take. A test fills the clay or the output, passes lists such as ClayIn
 * and CoefficientsOut to a routine, and reads the results through A, B, Pixel or Map. The
 * descriptors point into the vectors, so these must not be resized after construction.
 * ApplyMatterDefaults supplies the light sources and the material, which are not part of the
 * scene.
 */
#pragma once

// The buffers a matter hands the shading routines, for a w x h image: clay
// at the pixel corners, coefficients A and B and the output at the pixel
// centres, and a shadow map of the matter's size.

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Shading.h"
#include "TBC2DBuffer.h"

struct ClayScene
{
    // The members are initialised in the order they are declared, so side must stay ahead of map
    // and the vectors ahead of their descriptors. A 3 x 2 image gives side = sqrt(16 + 9) + 5 = 10
    // and a map of 100 bytes.
    ClayScene(int32 width, int32 height)
        : width(width), height(height), clay((size_t)(width + 1) * (height + 1), 0.0f),
          a((size_t)width * height, -1.0f), b((size_t)width * height, -1.0f),
          output((size_t)width * height, 0xFF808080),
          side((int32)std::sqrt((float)((width + 1) * (width + 1) + (height + 1) * (height + 1))) +
               5),
          map((size_t)side * side, 0),
          clayBuffer(4, BRect(-0.5f, -0.5f, width - 0.5f, height - 0.5f), clay.data()),
          aBuffer(4, BRect(0, 0, width - 1, height - 1), a.data()),
          bBuffer(4, BRect(0, 0, width - 1, height - 1), b.data()),
          outputBuffer(4, BRect(0, 0, width - 1, height - 1), output.data()),
          mapBuffer(1, BRect(0, 0, 0, 0), map.data())
    {
    }

    // A copy's descriptors would still point into the vectors of the scene it was copied from.
    ClayScene(const ClayScene&) = delete;

    // A clay row has width + 1 points, so in a scene 3 pixels wide Clay(1, 2) is element 2 * 4 + 1
    // = 9, the upper left corner of pixel (1, 2).
    float& Clay(int32 column, int32 row) { return clay[(size_t)row * (width + 1) + column]; }
    float A(int32 x, int32 y) const { return a[(size_t)y * width + x]; }
    float B(int32 x, int32 y) const { return b[(size_t)y * width + x]; }
    uint32& Pixel(int32 x, int32 y) { return output[(size_t)y * width + x]; }
    uint8 Map(int32 column, int32 row, int32 columns) const
    {
        return map[(size_t)row * columns + column];
    }
    BRect Bounds() const { return BRect(0, 0, width - 1, height - 1); }

    // The lists of each routine.
    void** ClayIn() { return lists(clayIn, {&clayBuffer}); }
    // A comes before B, the order in which the coefficient routines read their outputs.
    void** CoefficientsOut() { return lists(coefficientsOut, {&aBuffer, &bBuffer}); }
    void** MapOut() { return lists(mapOut, {&mapBuffer}); }
    void** SurfaceIn() { return lists(surfaceIn, {&aBuffer, &bBuffer, &outputBuffer}); }
    void** ShadowIn() { return lists(shadowIn, {&mapBuffer, &outputBuffer}); }
    void** BothIn() { return lists(bothIn, {&aBuffer, &bBuffer, &mapBuffer, &outputBuffer}); }
    void** OutputOut() { return lists(outputOut, {&outputBuffer}); }
    void** BOnly() { return lists(bOnly, {&bBuffer}); }

    void RandomiseClay(std::mt19937& random, float amplitude)
    {
        std::uniform_real_distribution<float> height(-amplitude, amplitude);
        std::uniform_int_distribution<int> kind(0, 3);
        for (float& point : clay) {
            // Flat stretches and repeated heights reach the tie branches.
            int k = kind(random);
            // On average a quarter of the points are 0, a quarter whole numbers and half unrounded
            // heights.
            point = k == 0 ? 0.0f : k == 1 ? std::round(height(random)) : height(random);
        }
    }

    void RandomiseOutput(std::mt19937& random)
    {
        for (uint32& pixel : output)
            pixel = (uint32)random();
    }

    int32 width;
    int32 height;
    std::vector<float> clay;
    std::vector<float> a;
    std::vector<float> b;
    std::vector<uint32> output;
    int32 side;
    std::vector<uint8> map;
    TBC2DBuffer clayBuffer;
    TBC2DBuffer aBuffer;
    TBC2DBuffer bBuffer;
    TBC2DBuffer outputBuffer;
    TBC2DBuffer mapBuffer;

private:
    // Fills one of the member arrays below, which must have a slot for each buffer. The returned
    // list lives as long as the scene.
    void** lists(void** list, std::initializer_list<TBC2DBuffer*> buffers)
    {
        int32 i = 0;
        for (TBC2DBuffer* buffer : buffers)
            list[i++] = buffer;
        return list;
    }

    void* clayIn[1];
    void* coefficientsOut[2];
    void* mapOut[1];
    void* surfaceIn[3];
    void* shadowIn[2];
    void* bothIn[4];
    void* outputOut[1];
    void* bOnly[1];
};

// The lighting a matter starts with.
inline void ApplyMatterDefaults(SPhRP_Parameters* parameters)
{
    parameters->SetDirectionalLightSource(new REFDirectionalLightSource(
        REFPoint3D(1.0f, 0, -0.5f), REFRGBColor(1.118f, 1.118f, 1.118f), 0.8f));
    parameters->SetAmbientLightSource(
        new REFAmbientLightSource(REFRGBColor(0.5f, 0.5f, 0.5f), 0.4f));
    parameters->SetMaterialProperties(new REFMaterialProperties(1.0f, 1.0f, 0.5f, 50));
}
