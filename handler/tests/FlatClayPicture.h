#pragma once

#include <vector>

#include <IMP_Distances.h>
#include <Matter.h>

// How pixel (x, y) of a width x height picture of one colour shows in a new
// document, whose flat clay is lit by the matter's default light over the
// picture: the light's fixed arithmetic leaves a channel about one level
// darker, a little less at the picture's edges.
inline uint32 shown_on_flat_clay(uint32 pixel, int32 width, int32 height, int32 x, int32 y)
{
    static IMP_Distances s_distances(201);
    std::vector<uint32> input((size_t)width * height, pixel);
    std::vector<uint32> output(input.size(), 0);
    Matter matter(input.data(), output.data(), width, height, 2, &s_distances);
    matter.SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    matter.RenderAll();
    return output[(size_t)y * width + x];
}
