// Draws the icons of a tool add-on at build time: a 32 x 32 and a 16 x 16
// B_CMAP8 picture in the system palette, written as raw bytes.
//
//     make-tool-icons <tool> <32 x 32 file> <16 x 16 file>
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

// A sheet of blue grid lines in a dark frame, seen through a warp: (gu, gv)
// is where the sheet's point under (u, v) came from. The frame stays
// straight.
Colour warped_sheet(float u, float v, float gu, float gv)
{
    if (std::fabs(u) > 0.9f || std::fabs(v) > 0.9f)
        return kClear;
    if (std::fabs(u) > 0.84f || std::fabs(v) > 0.84f)
        return Colour{70, 70, 80, 1};
    const float spacing = 0.34f, half = 0.045f;
    float du = std::fabs(gu / spacing - std::round(gu / spacing)) * spacing;
    float dv = std::fabs(gv / spacing - std::round(gv / spacing)) * spacing;
    if (du < half || dv < half)
        return Colour{30, 80, 170, 1};
    return Colour{238, 236, 226, 1};
}

// The brush's orange rim of radius r around (cu, cv), or nothing.
bool brush_rim(float u, float v, float cu, float cv, float r)
{
    return std::fabs(std::hypot(u - cu, v - cv) - r) < 0.035f;
}

// An orange arrow along the segment from (au, av) to (bu, bv).
bool arrow(float u, float v, float au, float av, float bu, float bv)
{
    float lu = bu - au, lv = bv - av, length = std::hypot(lu, lv);
    lu /= length;
    lv /= length;
    float along = (u - au) * lu + (v - av) * lv;
    float across = -(u - au) * lv + (v - av) * lu;
    if (along < 0 || along > length)
        return false;
    float head = length - along;
    if (head < 0.22f)
        return std::fabs(across) < head * 0.8f;
    return std::fabs(across) < 0.04f;
}

const Colour kOrange = {255, 128, 0, 1};

// Grid lines bent on the left, straightened on the right where a round
// brush has passed.
Colour untovo(float u, float v)
{
    if (brush_rim(u, v, 0.38f, -0.05f, 0.4f) && std::fabs(u) < 0.84f && std::fabs(v) < 0.84f)
        return kOrange;
    // The bend fades out towards the straightened side.
    float bend = std::clamp(0.35f - u, 0.0f, 1.0f);
    return warped_sheet(u, v, u + 0.22f * bend * std::sin(3.2f * v),
                        v + 0.22f * bend * std::sin(3.2f * u + 1));
}

// The falloff of a brush of radius r at distance d: 1 at the centre, 0 at r.
float falloff(float d, float r)
{
    return d < r ? 0.5f + 0.5f * std::cos((float)M_PI * d / r) : 0;
}

// The sheet pulled along to the right in a band, with the stroke's arrow.
Colour translate(float u, float v)
{
    if (arrow(u, v, -0.6f, 0.45f, 0.55f, 0.45f))
        return kOrange;
    float pull = 0.3f * falloff(std::fabs(v + 0.1f), 0.5f);
    return warped_sheet(u, v, u - pull, v);
}

// A disc of the sheet dragged up and right, with the pointer's arrow.
Colour move(float u, float v)
{
    if (arrow(u, v, -0.5f, 0.5f, 0.05f, -0.05f))
        return kOrange;
    float w = falloff(std::hypot(u - 0.1f, v + 0.1f), 0.65f);
    return warped_sheet(u, v, u - 0.25f * w, v + 0.25f * w);
}

// The sheet turned clockwise in the middle.
Colour twirl(float u, float v)
{
    float d = std::hypot(u, v);
    float angle = -1.6f * falloff(d, 0.8f);
    float c = std::cos(angle), s = std::sin(angle);
    if (brush_rim(u, v, 0, 0, 0.8f) && std::fabs(u) < 0.84f && std::fabs(v) < 0.84f)
        return kOrange;
    return warped_sheet(u, v, c * u - s * v, s * u + c * v);
}

// The sheet magnified in the middle.
Colour zoom(float u, float v)
{
    float scale = 1 - 0.55f * falloff(std::hypot(u, v), 0.8f);
    if (brush_rim(u, v, 0, 0, 0.8f) && std::fabs(u) < 0.84f && std::fabs(v) < 0.84f)
        return kOrange;
    return warped_sheet(u, v, u * scale, v * scale);
}

// The sheet pushed up beside a stroke to the right.
Colour push(float u, float v)
{
    if (arrow(u, v, -0.6f, 0.5f, 0.55f, 0.5f) || arrow(u, v, 0, 0.35f, 0, -0.3f))
        return kOrange;
    float shift = 0.3f * falloff(std::fabs(v - 0.2f), 0.7f);
    return warped_sheet(u, v, u, v + shift);
}

// Jagged lines on the left, calmed on the right.
Colour smooth(float u, float v)
{
    if (brush_rim(u, v, 0.38f, 0, 0.4f) && std::fabs(u) < 0.84f && std::fabs(v) < 0.84f)
        return kOrange;
    float rough = std::clamp(0.3f - u, 0.0f, 1.0f);
    float zig = std::fabs(std::fmod(8 * (v + 2), 2.0f) - 1) - 0.5f;
    float zag = std::fabs(std::fmod(8 * (u + 2), 2.0f) - 1) - 0.5f;
    return warped_sheet(u, v, u + 0.12f * rough * zig, v + 0.12f * rough * zag);
}

// The sheet with a frozen disc laid over it in translucent red, as the
// canvas shows the mask.
Colour frozen_disc(float u, float v, bool thawed)
{
    Colour sheet = warped_sheet(u, v, u, v);
    const float d = std::hypot(u, v);
    if (brush_rim(u, v, 0, 0, 0.5f))
        return kOrange;
    if (sheet.alpha == 0 || d > 0.5f || (thawed && u > 0))
        return sheet;
    return Colour{(sheet.red + 255) / 2, sheet.green / 2, sheet.blue / 2, 1};
}

Colour freeze(float u, float v)
{
    return frozen_disc(u, v, false);
}

// Half of the disc cleared.
Colour thaw(float u, float v)
{
    return frozen_disc(u, v, true);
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
        std::fprintf(stderr, "usage: %s <tool> <large> <mini>\n", argv[0]);
        return 2;
    }
    const struct
    {
        const char* tool;
        CentredPicture picture;
    } pictures[] = {{"UnTovo", untovo},       {"Scalene", scalene}, {"Ellipsoid", ellipsoid},
                    {"Translate", translate}, {"Move", move},       {"Twirl", twirl},
                    {"Zoom", zoom},           {"Push", push},       {"Smooth", smooth},
                    {"Freeze", freeze},       {"Thaw", thaw}};
    CentredPicture picture = nullptr;
    for (const auto& entry : pictures)
        if (std::strcmp(argv[1], entry.tool) == 0)
            picture = entry.picture;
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
