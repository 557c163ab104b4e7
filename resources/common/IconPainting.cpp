/*
 * Turns a picture function into a square of palette indices. For each pixel, draw calls the
 * function on a grid of points, averages the results and looks up the nearest system colour. shade
 * is a helper with which picture functions can compute their lit colours.
 */
#include "IconPainting.h"

#include <algorithm>
#include <cmath>

#include <GraphicsDefs.h>

Colour shade(float red, float green, float blue, float light)
{
    return Colour{std::min(255.0f, red * light), std::min(255.0f, green * light),
                  std::min(255.0f, blue * light), 1};
}

std::vector<uint8> draw(const Picture& picture, int side)
{
    const int samples = 5;
    std::vector<uint8> pixels((size_t)side * side);
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            float red = 0, green = 0, blue = 0, alpha = 0;
            for (int j = 0; j < samples; j++) {
                for (int i = 0; i < samples; i++) {
                    // Samples sit at the centres of their sub-cells: with side 32, the first is at
                    // 0.1 / 32.
                    float u = (x + (i + 0.5f) / samples) / side;
                    float v = (y + (j + 0.5f) / samples) / side;
                    Colour c = picture(u, v);
                    red += c.red * c.alpha;
                    green += c.green * c.alpha;
                    blue += c.blue * c.alpha;
                    alpha += c.alpha;
                }
            }
            const float n = samples * samples;
            rgb_color colour = {0, 0, 0, 0};
            if (alpha / n >= 0.5f) {
                // Dividing by alpha rather than n keeps clear samples from darkening the edges.
                colour.red = (uint8)std::lround(red / alpha);
                colour.green = (uint8)std::lround(green / alpha);
                colour.blue = (uint8)std::lround(blue / alpha);
                colour.alpha = 255;
            }
            pixels[(size_t)y * side + x] = find_system_color_index(colour);
        }
    }
    return pixels;
}
