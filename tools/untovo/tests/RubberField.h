#pragma once

#include <cmath>
#include <vector>

#include <IMP_Distances.h>
#include <Rubber.h>
#include <TBC2DBuffer.h>
#include <TBCEnvelopeUL.h>

#include "RDP_Parameters.h"

// A rubber and a rubber buffer for a w × h image with border b, an envelope
// over given samples and a distance table: the lists of a rubber primitive.
struct RubberField
{
    RubberField(int w, int h, int b, std::vector<float> envelopeSamples, int tableRadius = 201)
        : width(w + 2 * b), height(h + 2 * b), border(b), rubber((size_t)width * height),
          buffer((size_t)width * height, rubber_t{7777, 7777}),
          bounds(-b, -b, w + b - 1, h + b - 1), rubberDescriptor(8, bounds, rubber.data()),
          bufferDescriptor(8, bounds, buffer.data()), samples(std::move(envelopeSamples)),
          envelope(0, false), distances(tableRadius), scratch(2 * 410)
    {
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                rubber[(size_t)y * width + x] = rubber_t{(float)(x - b), (float)(y - b)};
        envelope.SetEnvelope(samples.data(), (int32)samples.size());
        envelope.SetLeft(0);
        envelope.SetRight((float)samples.size() - 2);
        inputs[0] = &rubberDescriptor;
        inputs[1] = &envelope;
        inputs[2] = scratch.data();
        outputs[0] = &bufferDescriptor;
        parameters.distances = &distances;
    }

    // The cells at (x, y), rubber coordinates.
    rubber_t& Rubber(int x, int y) { return rubber[(size_t)(y + border) * width + x + border]; }
    rubber_t& Buffer(int x, int y) { return buffer[(size_t)(y + border) * width + x + border]; }
    bool Untouched(int x, int y) { return Buffer(x, y).x == RUBBER_CELL_UNTOUCHED; }

    typedef BRect (*Primitive)(void**, void**, void*);
    BRect Run(Primitive primitive, float x, float y, float* values = nullptr)
    {
        parameters.x = x;
        parameters.y = y;
        parameters.values = values;
        return primitive(inputs, outputs, &parameters);
    }

    int width, height, border;
    std::vector<rubber_t> rubber, buffer;
    BRect bounds;
    TBC2DBuffer rubberDescriptor, bufferDescriptor;
    std::vector<float> samples;
    TBCEnvelopeUL envelope;
    IMP_Distances distances;
    std::vector<float> scratch;
    void* inputs[3];
    void* outputs[1];
    RDP_Parameters parameters;
};

// n samples of one value (the brush radius is then n - 1).
inline std::vector<float> flat_samples(int n, float value)
{
    return std::vector<float>(n, value);
}

// The integer distance of cell (x, y) from the cell (cx, cy).
inline int cell_distance(int x, int y, int cx, int cy)
{
    return (int)std::floor(std::sqrt((double)(x - cx) * (x - cx) + (double)(y - cy) * (y - cy)));
}
