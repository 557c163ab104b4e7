// Draws the icons of the deformation document handler at build time: 32 x 32
// B_CMAP8 pictures in the system palette, written as raw bytes (1024 each).
//
//     make-handler-icons <output folder>
//
// writes functions, other, pencil, linear, sine, exponential, hammer,
// leftarrow and rightarrow, each with the extension ".cmap8". "functions" and
// "other" hold four 16 x 16 icons in their quadrants: the brush modes
// (freehand, linear, sine, exponential) and smooth, load, save (the fourth
// quadrant of "other" stays clear).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GeneratedFiles.h"
#include "IconPainting.h"

namespace {

float distance_to_segment(float u, float v, float u0, float v0, float u1, float v1)
{
    float du = u1 - u0, dv = v1 - v0;
    float length = du * du + dv * dv;
    float t = length > 0 ? std::clamp(((u - u0) * du + (v - v0) * dv) / length, 0.0f, 1.0f) : 0;
    return std::hypot(u - (u0 + t * du), v - (v0 + t * dv));
}

// A brush profile f(x), x and f from 0 to 1, drawn as a graph: a paper
// square with a rim, the area under the curve tinted, the curve dark.
Picture graph(std::function<float(float)> profile, Colour tint)
{
    return [profile, tint](float u, float v) {
        const float inset = 0.06f, rim = 0.05f;
        if (u < inset || v < inset || u > 1 - inset || v > 1 - inset)
            return kClear;
        if (u < inset + rim || v < inset + rim)
            return Colour{150, 150, 150, 1};
        if (u > 1 - inset - rim || v > 1 - inset - rim)
            return Colour{235, 235, 235, 1};
        // The plot area.
        const float left = inset + rim + 0.04f, right = 1 - inset - rim - 0.04f;
        const float top = inset + rim + 0.08f, bottom = 1 - inset - rim - 0.06f;
        auto at = [&](float x) { return bottom - profile(x) * (bottom - top); };
        float x = std::clamp((u - left) / (right - left), 0.0f, 1.0f);
        Colour paper = {255, 255, 255, 1};
        if (u >= left && u <= right && v >= at(x) && v <= bottom)
            paper = tint;
        // The curve, as a polyline of fine steps.
        float nearest = 10;
        const int steps = 48;
        for (int i = 0; i < steps; i++) {
            float x0 = float(i) / steps, x1 = float(i + 1) / steps;
            nearest =
                std::min(nearest, distance_to_segment(u, v, left + x0 * (right - left), at(x0),
                                                      left + x1 * (right - left), at(x1)));
        }
        if (nearest < 0.045f)
            return Colour{20, 20, 60, 1};
        return paper;
    };
}

float linear_profile(float x)
{
    if (x < 0.2f)
        return 1;
    if (x > 0.8f)
        return 0;
    return 1 - (x - 0.2f) / 0.6f;
}

float sine_profile(float x)
{
    if (x > 0.9f)
        return 0;
    return 0.5f + 0.5f * std::cos(float(M_PI) * x / 0.9f);
}

float exponential_profile(float x)
{
    return std::exp(-4.5f * x);
}

float freehand_profile(float x)
{
    return std::clamp(0.62f + 0.28f * std::sin(9.0f * x) * (1 - x) - 0.45f * x * x, 0.0f, 1.0f);
}

// Light from the upper left, a little towards the viewer.
float lit(float nx, float ny, float nz)
{
    const float lx = -0.55f, ly = -0.55f, lz = 0.63f;
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / length);
    return 0.35f + 0.7f * diffuse + 0.45f * std::pow(diffuse, 20.0f);
}

// A rounded bar from (u0, v0) to (u1, v1) of the given half width, shaded as
// a cylinder along its axis.
Colour bar(float u, float v, float u0, float v0, float u1, float v1, float half, Colour colour)
{
    float du = u1 - u0, dv = v1 - v0;
    float length = std::hypot(du, dv);
    float t = std::clamp(((u - u0) * du + (v - v0) * dv) / (length * length), 0.0f, 1.0f);
    float pu = u - (u0 + t * du), pv = v - (v0 + t * dv);
    float d = std::hypot(pu, pv);
    if (d > half)
        return kClear;
    float nz = std::sqrt(std::max(0.0f, 1 - (d / half) * (d / half)));
    float n = d > 0 ? 1 / d : 0;
    return shade(colour.red, colour.green, colour.blue,
                 lit(pu * n * (d / half), pv * n * (d / half), nz));
}

Colour pencil(float u, float v)
{
    // Along the pencil's axis from its tip (lower left) to its end.
    const float tipU = 0.14f, tipV = 0.86f, endU = 0.86f, endV = 0.14f;
    float du = endU - tipU, dv = endV - tipV;
    float length = std::hypot(du, dv);
    float ax = du / length, ay = dv / length;
    float s = (u - tipU) * ax + (v - tipV) * ay;  // along, 0 at the tip
    float w = -(u - tipU) * ay + (v - tipV) * ax; // across
    const float half = 0.11f;
    if (s < 0 || s > length)
        return kClear;
    float lightAcross = lit(-ay * w / half, ax * w / half, 1);
    if (s < 0.24f) {
        // The sharpened cone: wood, with a graphite point.
        float allowed = half * s / 0.24f;
        if (std::fabs(w) > allowed)
            return kClear;
        if (s < 0.09f)
            return shade(60, 60, 70, lightAcross);
        return shade(232, 196, 140, lightAcross);
    }
    if (std::fabs(w) > half)
        return kClear;
    if (s > length - 0.12f)
        return shade(240, 140, 150, lightAcross); // the eraser
    if (s > length - 0.17f)
        return shade(190, 190, 200, lightAcross); // the metal band
    // The painted body, three facets.
    float facet = std::fabs(w) < half / 3 ? 1.0f : 0.82f;
    return shade(250, 200, 40, lightAcross * facet);
}

Colour hammer(float u, float v)
{
    // Handle from the lower left to the head at the upper right.
    Colour head = bar(u, v, 0.42f, 0.2f, 0.86f, 0.64f, 0.13f, Colour{150, 155, 170, 1});
    if (head.alpha > 0)
        return head;
    Colour handle = bar(u, v, 0.14f, 0.9f, 0.66f, 0.38f, 0.065f, Colour{180, 120, 60, 1});
    if (handle.alpha > 0)
        return handle;
    return kClear;
}

// A bold arrow pointing left (direction -1) or right (+1), green, raised.
Colour arrow(float u, float v, float direction)
{
    float x = direction > 0 ? u : 1 - u;
    float y = v - 0.5f;
    const float shaftHalf = 0.13f, headStart = 0.52f, headHalf = 0.36f;
    bool inside = false;
    float nx = 0, ny = 0;
    if (x > 0.1f && x < headStart && std::fabs(y) < shaftHalf) {
        inside = true;
        ny = y / shaftHalf * 0.6f;
    } else if (x >= headStart && x < 0.92f) {
        float allowed = headHalf * (0.92f - x) / (0.92f - headStart);
        if (std::fabs(y) < allowed) {
            inside = true;
            ny = (y > 0 ? 1 : -1) * 0.3f;
            nx = 0.2f;
        }
    }
    if (!inside)
        return kClear;
    if (direction < 0)
        nx = -nx;
    return shade(70, 170, 70, lit(nx, ny, 1));
}

Colour square(float u, float v)
{
    (void)u;
    (void)v;
    return kClear;
}

// A 32 x 32 strip of four 16 x 16 icons: top left, top right, bottom left,
// bottom right.
std::vector<uint8> quadrants(const Picture pictures[4])
{
    std::vector<uint8> strip(32 * 32);
    for (int quadrant = 0; quadrant < 4; quadrant++) {
        std::vector<uint8> icon = draw(pictures[quadrant], 16);
        int left = (quadrant % 2) * 16, top = (quadrant / 2) * 16;
        for (int y = 0; y < 16; y++)
            std::copy_n(&icon[y * 16], 16, &strip[(top + y) * 32 + left]);
    }
    return strip;
}

bool write(const std::string& path, const std::vector<uint8>& bytes)
{
    return write_generated_file(path, bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const Colour blueTint = {190, 210, 245, 1};
    const Colour greenTint = {200, 235, 200, 1};
    const Colour redTint = {245, 205, 200, 1};
    const Colour yellowTint = {245, 235, 185, 1};

    const Picture functions[4] = {graph(freehand_profile, yellowTint),
                                  graph(linear_profile, blueTint), graph(sine_profile, greenTint),
                                  graph(exponential_profile, redTint)};
    const Picture other[4] = {hammer, [](float u, float v) { return arrow(u, v, -1); },
                              [](float u, float v) { return arrow(u, v, 1); }, square};
    struct
    {
        const char* name;
        std::vector<uint8> bytes;
    } icons[] = {
        {"functions", quadrants(functions)},
        {"other", quadrants(other)},
        {"pencil", draw(pencil, 32)},
        {"linear", draw(graph(linear_profile, blueTint), 32)},
        {"sine", draw(graph(sine_profile, greenTint), 32)},
        {"exponential", draw(graph(exponential_profile, redTint), 32)},
        {"hammer", draw(hammer, 32)},
        {"leftarrow", draw([](float u, float v) { return arrow(u, v, -1); }, 32)},
        {"rightarrow", draw([](float u, float v) { return arrow(u, v, 1); }, 32)},
    };
    for (const auto& icon : icons) {
        if (!write(folder + "/" + icon.name + ".cmap8", icon.bytes)) {
            std::perror((folder + "/" + icon.name + ".cmap8").c_str());
            return 1;
        }
    }
    return 0;
}
