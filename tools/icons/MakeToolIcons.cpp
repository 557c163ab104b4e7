// Draws the icons of a tool add-on at build time: a 32 x 32 and a 16 x 16
// B_CMAP8 picture in the system palette, written as raw bytes.
//
//     make-tool-icons <UnTovo|Scalene|Ellipsoid> <32 x 32 file> <16 x 16 file>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GeneratedFiles.h"
#include "IconPainting.h"

namespace {

// Light from the upper left, a little towards the viewer (y grows down).
float lit(float nx, float ny, float nz)
{
    const float lx = -0.55f, ly = -0.55f, lz = 0.63f;
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    float diffuse = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / length);
    float highlight = std::pow(diffuse, 24.0f);
    return 0.3f + 0.75f * diffuse + 0.5f * highlight;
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

// The tools' pictures take u and v from -1 to 1, v downwards.
typedef Colour (*CentredPicture)(float u, float v);

std::vector<uint8> draw_centred(CentredPicture picture, int side)
{
    return draw([picture](float u, float v) { return picture(u * 2 - 1, v * 2 - 1); }, side);
}

bool write(const char* path, const std::vector<uint8>& bytes)
{
    return write_generated_file(path, bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <UnTovo|Scalene|Ellipsoid> <large> <mini>\n", argv[0]);
        return 2;
    }
    CentredPicture picture = nullptr;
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
    if (!write(argv[2], draw_centred(picture, 32)) || !write(argv[3], draw_centred(picture, 16))) {
        std::perror(argv[0]);
        return 1;
    }
    return 0;
}
