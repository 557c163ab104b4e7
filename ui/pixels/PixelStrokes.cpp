#include <algorithm>
#include <cmath>

#include "pixels/CoverageTables.h"
#include "pixels/FastMath.h"
#include "pixels/PixelOperations.h"

namespace {

// fsqrt covers squares below 2^32 / 16384; a disk that large uses the library
// root.
inline float disk_distance(float square)
{
    return square < 262144.0f ? fsqrt(square) : std::sqrt(square);
}

// Coverage 0-255 of a pixel at dist from the centre of a disk of radius at
// most 10 (and at least 1): the radius table of trunc(radius), blended with
// the next one by the fraction of the radius.
inline uint32 small_disk_coverage(const int32* const* tables, float radius, float dist)
{
    if (dist >= radius + 1)
        return 0;
    if (dist <= radius - 1)
        return 255;
    int32 whole = (int32)radius;
    int32 fraction = (int32)((radius - whole) * 256);
    int32 index = (int32)((dist - radius + 1) * 255);
    index = std::clamp(index, 0, kRadiusTableSize - 1);
    int32 value = tables[whole - 1][index];
    if (fraction != 0)
        value = ((256 - fraction) * value + fraction * tables[whole][index]) >> 8;
    return (uint32)value;
}

// Coverage of a pixel at dist from the centre of a larger disk, from the
// half-plane table: its edge is nearly straight at the scale of a pixel.
inline uint32 large_disk_coverage(float radius, float dist)
{
    const int32* halfPlane = gupta_sproull_table_halfplane_precalc255;
    if (dist <= radius) {
        if (dist <= radius - 1)
            return 255;
        int32 index = std::clamp((int32)((radius - dist) * 255), 0, kHalfPlaneTableSize - 1);
        return (uint32)(255 - halfPlane[index]);
    }
    if (dist >= radius + 1)
        return 0;
    int32 index = std::clamp((int32)((dist - radius) * 255), 0, kHalfPlaneTableSize - 1);
    return (uint32)halfPlane[index];
}

inline uint32 line_pixel(uint32 d, QxColor color, uint32 intensity)
{
    if (intensity >= 255)
        return 0xFF000000 | (qx_color_to_pixel(color) & 0x00FFFFFF);
    uint32 rest = 255 - intensity;
    uint32 red = (intensity * color.red + rest * ((d >> 16) & 0xFF)) >> 8;
    uint32 green = (intensity * color.green + rest * ((d >> 8) & 0xFF)) >> 8;
    uint32 blue = (intensity * color.blue + rest * (d & 0xFF)) >> 8;
    uint32 alpha = intensity + (((d >> 24) * rest) >> 8);
    return alpha << 24 | red << 16 | green << 8 | blue;
}

inline int64 line_coordinate(float value)
{
    return (int64)std::clamp(value, -1e8f, 1e8f);
}

// floor(a / b) for b > 0.
inline int64 floor_divide(int64 a, int64 b)
{
    int64 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

void stroke_antialiased_disk_on_alpha_channel(const QxPixelBuffer& target, BRect clip,
                                              BPoint centre, float radius)
{
    if (!(radius >= 1))
        radius = 1;
    if (radius > 1e6f || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return;
    BRect box(centre.x - radius - 1, centre.y - radius - 1, centre.x + radius + 1,
              centre.y + radius + 1);
    if (!intersect_rect(snapped(box), snapped(clip), &box))
        return;
    QxPixelSpan span;
    if (!snap_to_buffer(box, target, &span))
        return;
    prepare_gupta_sproull_tables();
    const int32* const* tables = get_gupta_sproull_radius_tables();
    bool small = radius <= 10;
    for (int32 y = span.top; y <= span.bottom; y++) {
        uint32* row = target.RowAt(y);
        float dy = (float)y - centre.y;
        float dy2 = dy * dy;
        for (int32 x = span.left; x <= span.right; x++) {
            float dx = (float)x - centre.x;
            float dist = disk_distance(dx * dx + dy2);
            uint32 value = small ? small_disk_coverage(tables, radius, dist)
                                 : large_disk_coverage(radius, dist);
            if (value > (row[x] >> 24))
                row[x] = (row[x] & 0x00FFFFFF) | value << 24;
        }
    }
}

void stroke_line(const QxPixelBuffer& target, float x1, float y1, float x2, float y2, QxColor color)
{
    if (target.IsEmpty() || std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return;
    int64 startX = line_coordinate(x1);
    int64 startY = line_coordinate(y1);
    int64 endX = line_coordinate(x2);
    int64 endY = line_coordinate(y2);
    int64 dx = endX - startX;
    int64 dy = endY - startY;
    bool alongX = std::llabs(dx) >= std::llabs(dy);
    // Walk the major axis upwards; the minor coordinate is the line's,
    // rounded, so both ends are drawn.
    int64 majorStart = alongX ? std::min(startX, endX) : std::min(startY, endY);
    int64 majorEnd = alongX ? std::max(startX, endX) : std::max(startY, endY);
    int64 majorLimit = alongX ? target.width - 1 : target.height - 1;
    int64 minorLimit = alongX ? target.height - 1 : target.width - 1;
    int64 originMajor = alongX ? startX : startY;
    int64 originMinor = alongX ? startY : startX;
    int64 majorDelta = alongX ? dx : dy;
    int64 minorDelta = alongX ? dy : dx;
    if (majorDelta < 0) {
        majorDelta = -majorDelta;
        minorDelta = -minorDelta;
    }
    const int32* lineTable = get_gupta_sproull_line_table();
    // Distance of a pixel from the line, in 1/128 pixel, is
    // 128 |(major - origin) x minorDelta - (minor - origin) x majorDelta| / length.
    double length = std::sqrt((double)dx * dx + (double)dy * dy);
    for (int64 major = std::max<int64>(majorStart, 0); major <= std::min(majorEnd, majorLimit);
         major++) {
        int64 along = major - originMajor;
        int64 minor = originMinor;
        if (majorDelta != 0)
            minor += floor_divide(2 * along * minorDelta + majorDelta, 2 * majorDelta);
        for (int64 across = minor - 1; across <= minor + 1; across++) {
            if (across < 0 || across > minorLimit)
                continue;
            int64 offset = along * minorDelta - (across - originMinor) * majorDelta;
            if (length == 0 && across != minor)
                continue;
            int64 index = length > 0 ? (int64)(std::fabs((double)offset) * 128.0 / length) : 0;
            if (index >= kLineTableSize)
                continue;
            uint32* pixel =
                alongX ? target.RowAt((int32)across) + major : target.RowAt((int32)major) + across;
            *pixel = line_pixel(*pixel, color, (uint32)lineTable[index]);
        }
    }
}
