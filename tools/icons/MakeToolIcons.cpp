// Draws the icons of a tool add-on at build time: a 32 x 32 and a 16 x 16
// B_CMAP8 picture in the system palette, written as raw bytes.
//
//     make-tool-icons <UnTovo|Scalene|Ellipsoid> <32 x 32 file> <16 x 16 file>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <GraphicsDefs.h>

namespace {

struct Colour
{
    float red, green, blue, alpha;
};

const Colour kClear = {0, 0, 0, 0};

// Light from the upper left, a little towards the viewer (y grows down).
float lit(float nx, float ny, float nz)
{
    const float lx = -0.55f, ly = -0.55f, lz = 0.63f;
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / length);
    float highlight = std::pow(diffuse, 24.0f);
    return 0.3f + 0.75f * diffuse + 0.5f * highlight;
}

Colour shade(float red, float green, float blue, float light)
{
    return Colour{std::min(255.0f, red * light), std::min(255.0f, green * light),
                  std::min(255.0f, blue * light), 1};
}

// The clay colour of the shape editors.
Colour clay(float light)
{
    return shade(230, 216, 152, light);
}

// A lit ellipsoid cap, long axis slanting a little.
Colour ellipsoid(float u, float v)
{
    const float c = std::cos(0.35f), s = std::sin(0.35f);
    float a = (c * u + s * v) / 0.88f;
    float b = (c * v - s * u) / 0.6f;
    float q = 1 - a * a - b * b;
    if (q <= 0) {
        // A soft shadow below and right of the cap.
        float du = u - 0.08f, dv = v - 0.1f;
        float sa = (c * du + s * dv) / 0.9f, sb = (c * dv - s * du) / 0.62f;
        if (sa * sa + sb * sb < 1)
            return Colour{60, 50, 40, 0.55f};
        return kClear;
    }
    float h = std::sqrt(q);
    // The gradient of the height a·a + b·b + h·h = 1 gives the normal.
    float ga = a / 0.88f, gb = b / 0.6f;
    float nx = c * ga - s * gb, ny = s * ga + c * gb;
    return clay(lit(nx, ny, h));
}

// A pyramid with a flat top over a triangle, apex up.
Colour scalene(float u, float v)
{
    const float vx[3] = {0, 0.82f, -0.82f}, vy[3] = {-0.92f, 0.5f, 0.5f};
    float best = -1;
    int face = 0;
    float nxs[3], nys[3];
    for (int i = 0; i < 3; i++) {
        int j = (i + 1) % 3;
        float nx = vy[j] - vy[i], ny = vx[i] - vx[j];
        float length = std::sqrt(nx * nx + ny * ny);
        nx /= length;
        ny /= length;
        float e = nx * vx[i] + ny * vy[i];
        float g = (nx * u + ny * v) / e;
        nxs[i] = nx / e;
        nys[i] = ny / e;
        if (g > best) {
            best = g;
            face = i;
        }
    }
    if (best > 1)
        return kClear;
    if (best < 0.45f)
        return clay(lit(0, 0, 1));
    return clay(lit(nxs[face] * 1.3f, nys[face] * 1.3f, 1));
}

// A sheet of grid lines, bent on the left, straightened on the right where a
// round brush has passed.
Colour untovo(float u, float v)
{
    if (std::fabs(u) > 0.9f || std::fabs(v) > 0.9f)
        return kClear;
    if (std::fabs(u) > 0.84f || std::fabs(v) > 0.84f)
        return Colour{70, 70, 80, 1};
    float gu = u, gv = v;
    // The bend fades out towards the straightened side.
    float bend = std::clamp(0.35f - u, 0.0f, 1.0f);
    gu += 0.22f * bend * std::sin(3.2f * v);
    gv += 0.22f * bend * std::sin(3.2f * u + 1);
    const float spacing = 0.34f, half = 0.045f;
    float du = std::fabs(gu / spacing - std::round(gu / spacing)) * spacing;
    float dv = std::fabs(gv / spacing - std::round(gv / spacing)) * spacing;
    bool line = du < half || dv < half;
    // The brush's rim.
    float r = std::hypot(u - 0.38f, v + 0.05f);
    if (std::fabs(r - 0.4f) < 0.035f)
        return Colour{255, 128, 0, 1};
    if (line)
        return Colour{30, 80, 170, 1};
    return Colour{238, 236, 226, 1};
}

typedef Colour (*Picture)(float u, float v);

// side x side palette indices, each pixel the mean of 5 x 5 samples.
std::vector<uint8> draw(Picture picture, int side)
{
    const int samples = 5;
    std::vector<uint8> pixels((size_t)side * side);
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            float red = 0, green = 0, blue = 0, alpha = 0;
            for (int j = 0; j < samples; j++) {
                for (int i = 0; i < samples; i++) {
                    float u = ((x + (i + 0.5f) / samples) / side) * 2 - 1;
                    float v = ((y + (j + 0.5f) / samples) / side) * 2 - 1;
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

bool write(const char* path, const std::vector<uint8>& bytes)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <UnTovo|Scalene|Ellipsoid> <large> <mini>\n", argv[0]);
        return 2;
    }
    Picture picture = nullptr;
    if (std::strcmp(argv[1], "UnTovo") == 0)
        picture = untovo;
    else if (std::strcmp(argv[1], "Scalene") == 0)
        picture = scalene;
    else if (std::strcmp(argv[1], "Ellipsoid") == 0)
        picture = ellipsoid;
    if (picture == nullptr) {
        std::fprintf(stderr, "%s: no icon for \"%s\"\n", argv[0], argv[1]);
        return 2;
    }
    if (!write(argv[2], draw(picture, 32)) || !write(argv[3], draw(picture, 16))) {
        std::perror(argv[0]);
        return 1;
    }
    return 0;
}
