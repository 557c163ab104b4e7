/*
 * Turns a height field, the clay, and one directional light into per-pixel diffuse and specular
 * coefficients and a byte map of shadow factors, then uses either or both to relight a 32-bit
 * image in place. The shadow pass stores the turned frame of its map (axis, origin and size) in
 * the parameters, and the renderers find their map cells through it, so it has to run before a
 * render that reads the map. Coefficients are computed in floats, but rendering is integer fixed
 * point, where the place of each truncating shift is part of the result.
 */
#include <pixels/FastMath.h>

#include "ShadingReference.h"

#include <algorithm>
#include <cmath>

#include "Shading.h"
#include "TBC2DBuffer.h"

namespace {

// Both end points count: bounds from 0 to 639 give 640 columns, and bounds from -0.5 to 639.5 give
// 641. This is also the row stride in elements.
int32 columns_of(const TBC2DBuffer* buffer)
{
    return (int32)std::ceil(buffer->bounds.right - buffer->bounds.left) + 1;
}

int32 rows_of(const TBC2DBuffer* buffer)
{
    return (int32)std::ceil(buffer->bounds.bottom - buffer->bounds.top) + 1;
}

// The element at integer offsets (column, row) from the buffer's first one.
template <typename T> T& at(const TBC2DBuffer* buffer, int32 column, int32 row)
{
    // Row is widened before the multiplication so that large buffers do not overflow int32.
    // Nothing is range-checked here; callers keep the offsets inside the buffer and pick T to
    // match its elements.
    return ((T*)buffer->data)[(size_t)row * columns_of(buffer) + column];
}

// Grows the rectangle to whole units before clipping: 2.3 to 5.1 becomes 2 to 6. Without overlap
// the result has right < left or bottom < top, which callers must test with IsValid before
// looping.
BRect snap_and_clip(BRect rect, const TBC2DBuffer* buffer)
{
    return BRect(std::max(std::floor(rect.left), buffer->bounds.left),
                 std::max(std::floor(rect.top), buffer->bounds.top),
                 std::min(std::ceil(rect.right), buffer->bounds.right),
                 std::min(std::ceil(rect.bottom), buffer->bounds.bottom));
}

struct Face
{
    float diffuse;
    float specular;
    float root;
};

// Lights one plane with slopes gx and gy. Its unit normal is (-gx, -gy, 1) * root, so d is the
// cosine between that normal and the reversed light direction. For flat clay and light (0, 0, -1),
// d is about 1.
Face face(const SPhRP_Parameters* parameters, float gx, float gy)
{
    REFPoint3D light = parameters->DirectionalLightSource()->Direction();
    const float* table = parameters->MaterialProperties()->PowerTable();
    Face result;
    // Set before the early return, because the crease test in surface_coefficients needs the root
    // of unlit faces too.
    result.root = trsqrt(FM_GET_RECIPROCAL_ROOT_TABLE(), gx * gx + gy * gy + 1.0f);
    float d = (gx * light.x + gy * light.y - light.z) * result.root;
    if (d < 0.0f) {
        result.diffuse = 0.0f;
        result.specular = 0.0f;
        return result;
    }
    result.diffuse = d;
    // The z component of the light direction mirrored at the plane, that is the cosine towards a
    // viewer looking straight along z. Flat clay under light (0, 0, -1) gives -1 + 2 = 1, the full
    // highlight.
    float c = light.z + 2.0f * result.root * d;
    result.specular = SPhRP_power_at(table, c);
    return result;
}

// Clay is indexed with the offsets of the first output, so both must start at the same corner, and
// clay needs one more column and row than the outputs. The second output shares these offsets as
// well.
BRect surface_coefficients(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                           BRect rect, bool high)
{
    const TBC2DBuffer* clay = (const TBC2DBuffer*)inputs[0];
    const TBC2DBuffer* a = (const TBC2DBuffer*)outputs[0];
    const TBC2DBuffer* b = (const TBC2DBuffer*)outputs[1];
    BRect r = snap_and_clip(rect, a);
    if (!r.IsValid())
        return r;
    const REFMaterialProperties* material = parameters->MaterialProperties();
    for (int32 y = (int32)r.top; y <= (int32)r.bottom; y++) {
        for (int32 x = (int32)r.left; x <= (int32)r.right; x++) {
            // Pixel x has its corners at clay points x and x + 1.
            int32 cx = x - (int32)a->bounds.left;
            int32 cy = y - (int32)a->bounds.top;
            float h00 = at<float>(clay, cx, cy);
            float h10 = at<float>(clay, cx + 1, cy);
            float h01 = at<float>(clay, cx, cy + 1);
            float h11 = at<float>(clay, cx + 1, cy + 1);
            float& outA = at<float>(a, cx, cy);
            float& outB = at<float>(b, cx, cy);
            if (!high) {
                // The low form takes a single plane through the top-left point and its right and
                // lower neighbours, ignoring h11 in the result.
                Face f = face(parameters, h10 - h00, h01 - h00);
                outA = f.diffuse * material->KD();
                outB = f.specular * material->KS();
                continue;
            }
            float gx1, gy1, gx2, gy2;
            // Splits the pixel into two triangles along the diagonal whose ends differ less in
            // height; a tie uses h00 to h11. With h11 = 1 and the others 0, the cut runs from h10
            // to h01, giving slopes (0, 0) and (1, 1).
            if (std::fabs(h00 - h11) > std::fabs(h10 - h01)) {
                gx1 = h10 - h00;
                gy1 = h01 - h00;
                gx2 = h11 - h01;
                gy2 = h11 - h10;
            } else {
                gx1 = h11 - h01;
                gy1 = h01 - h00;
                gx2 = h10 - h00;
                gy2 = h11 - h10;
            }
            Face f1 = face(parameters, gx1, gy1);
            Face f2 = face(parameters, gx2, gy2);
            outA = (f1.diffuse + f2.diffuse) * material->KD() / 2.0f;
            // Compared with 0.98 itself, not with the float nearest it.
            if ((double)(f1.root * f2.root * (gx1 * gx2 + gy1 * gy2 + 1.0f)) > 0.98)
                outB = (f1.specular + f2.specular) * material->KS() / 2.0f;
            else
                outB = 0.0f;
        }
    }
    return r;
}

// Bilinear height of the clay at image position (x, y), 0 outside the clay
// grown by one unit.
float clay_height(const TBC2DBuffer* clay, float x, float y)
{
    BRect bounds = clay->bounds;
    // Written as a negated inside test so that a NaN coordinate also returns 0 instead of reaching
    // the integer casts below.
    if (!(x >= bounds.left - 1.0f && x <= bounds.right + 1.0f && y >= bounds.top - 1.0f &&
          y <= bounds.bottom + 1.0f))
        return 0.0f;
    // Points in the one-unit margin take the height of the nearest edge. The clamp also keeps fx
    // and fy from going negative, so the casts below round down.
    x = std::clamp(x, bounds.left, bounds.right);
    y = std::clamp(y, bounds.top, bounds.bottom);
    float fx = x - bounds.left;
    float fy = y - bounds.top;
    int32 i = (int32)fx;
    int32 j = (int32)fy;
    float ax = fx - (float)i;
    float ay = fy - (float)j;
    int32 columns = columns_of(clay);
    int32 rows = rows_of(clay);
    float h00 = at<float>(clay, i, j);
    // On the last column or row there is no further neighbour to read, so the interpolation drops
    // to one axis, or to the point itself in the corner.
    if (i == columns - 1 && j == rows - 1)
        return h00;
    if (i == columns - 1)
        return h00 + (at<float>(clay, i, j + 1) - h00) * ay;
    float h10 = at<float>(clay, i + 1, j);
    float top = h00 + (h10 - h00) * ax;
    if (j == rows - 1)
        return top;
    float h01 = at<float>(clay, i, j + 1);
    float h11 = at<float>(clay, i + 1, j + 1);
    float bottom = h01 + (h11 - h01) * ax;
    return top + (bottom - top) * ay;
}

// The shadow factor S (0..255) of output pixel (x, y), the origin terms
// given in 1/1024 of a cell.
uint32 shadow_factor(const TBC2DBuffer* map, const SPhRP_Parameters* parameters, int32 x, int32 y,
                     int32 n1024, int32 m1024)
{
    int32 columns = parameters->shadow_columns;
    int32 rows = parameters->shadow_rows;
    // With no map frame every pixel counts as fully lit.
    if (columns < 1 || rows < 1)
        return 255;
    int32 c1024 = (int32)(parameters->light_cosine * 1024.0f);
    int32 s1024 = (int32)(parameters->light_sine * 1024.0f);
    // Turns the pixel into the map's frame and subtracts its origin, in 1/1024 of a cell. The
    // cosine and sine are truncated first: 0.6 becomes 614.
    int32 cp = c1024 * x + s1024 * y - n1024;
    int32 rp = c1024 * y - s1024 * x - m1024;
    // Keeps the position on the map and non-negative, so the shift and mask below split it
    // cleanly: 2560 is column 2 with fraction 512, halfway to column 3.
    cp = std::clamp(cp, 0, (columns - 1) * 1024);
    rp = std::clamp(rp, 0, (rows - 1) * 1024);
    int32 column = cp >> 10;
    int32 row = rp >> 10;
    uint32 fx = cp & 1023;
    uint32 fy = rp & 1023;
    const uint8* bytes = (const uint8*)map->data;
    uint32 m00 = bytes[(size_t)row * columns + column];
    if (column == columns - 1 && row == rows - 1)
        return m00;
    if (column == columns - 1) {
        uint32 m01 = bytes[(size_t)(row + 1) * columns + column];
        return ((1024 - fy) * m00 + fy * m01) >> 10;
    }
    uint32 m10 = bytes[(size_t)row * columns + column + 1];
    if (row == rows - 1)
        return ((1024 - fx) * m00 + fx * m10) >> 10;
    uint32 m01 = bytes[(size_t)(row + 1) * columns + column];
    uint32 m11 = bytes[(size_t)(row + 1) * columns + column + 1];
    // Each weight is cut to 10 bits before it is used, so the four can add up to less than 1024.
    // With fx = fy = 1 they are 1022, 0, 0 and 0, and four cells of 255 give 254. Rearranging the
    // shifts changes results.
    return ((((1024 - fx) * (1024 - fy)) >> 10) * m00 + (((1024 - fx) * fy) >> 10) * m01 +
            ((fx * fy) >> 10) * m11 + (((1024 - fy) * fx) >> 10) * m10) >>
           10;
}

// Selects both the pixel formula and the layout of the input list: surface has diffuse then
// specular, shadow has only the map, and both has diffuse, specular, then the map.
enum class Mode
{
    surface,
    shadow,
    both
};

BRect render(void** inputs, void** outputs, const SPhRP_Parameters* parameters, BRect rect,
             Mode mode)
{
    const TBC2DBuffer* output = (const TBC2DBuffer*)outputs[0];
    const TBC2DBuffer* a = mode == Mode::shadow ? nullptr : (const TBC2DBuffer*)inputs[0];
    const TBC2DBuffer* b = mode == Mode::shadow ? nullptr : (const TBC2DBuffer*)inputs[1];
    const TBC2DBuffer* map = mode == Mode::surface  ? nullptr
                             : mode == Mode::shadow ? (const TBC2DBuffer*)inputs[0]
                                                    : (const TBC2DBuffer*)inputs[2];
    BRect r = snap_and_clip(rect, output);
    if (!r.IsValid())
        return r;
    REFRGBColor ip = parameters->DirectionalLightSource()->Intensity();
    REFRGBColor ia = parameters->AmbientLightSource()->Intensity();
    float kA = parameters->MaterialProperties()->KA();
    // Blue, green, red, matching the pixel's bytes from the lowest up, so that channel number
    // times 8 is the shift.
    const float pointIntensity[3] = {ip.b, ip.g, ip.r};
    const float ambientIntensity[3] = {ia.b, ia.g, ia.r};
    int32 n1024 = (int32)(parameters->shadow_origin_n * 1024.0f);
    int32 m1024 = (int32)(parameters->shadow_origin_m * 1024.0f);
    // The combined mode moves its sampling point by 1/1024 of a cell on each axis, one down in
    // column and one up in row. It can therefore read slightly different shadow factors than the
    // shadow mode from the same map.
    if (mode == Mode::both) {
        n1024 = (int32)(parameters->shadow_origin_n * 1024.0f + 1.0f);
        m1024 = (int32)(parameters->shadow_origin_m * 1024.0f - 1.0f);
    }
    for (int32 y = (int32)r.top; y <= (int32)r.bottom; y++) {
        for (int32 x = (int32)r.left; x <= (int32)r.right; x++) {
            int32 ox = x - (int32)output->bounds.left;
            int32 oy = y - (int32)output->bounds.top;
            uint32& pixel = at<uint32>(output, ox, oy);
            // Takes image coordinates, not buffer offsets, because the map's frame is turned about
            // the image origin.
            uint32 S = map != nullptr ? shadow_factor(map, parameters, x, y, n1024, m1024) : 255;
            uint32 D = 0;
            uint32 Sp = 0;
            if (a != nullptr) {
                // 10-bit fixed point, 0.5 becoming 512. Going through int32 keeps the conversion
                // defined for small negative values.
                D = (uint32)(int32)(at<float>(a, ox, oy) * 1024.0f);
                Sp = (uint32)(int32)(at<float>(b, ox, oy) * 1024.0f);
            }
            // The top byte is carried over unchanged; only the three colour bytes are relit.
            uint32 result = pixel & 0xFF000000;
            for (int32 channel = 0; channel < 3; channel++) {
                uint32 p = (pixel >> (8 * channel)) & 0xFF;
                uint32 ipc = (uint32)(int32)(pointIntensity[channel] * 1024.0f);
                uint32 iac = (uint32)(int32)(ambientIntensity[channel] * kA * 1024.0f);
                uint32 v;
                if (mode == Mode::surface) {
                    // Both terms end up scaled so that 65536 is full brightness. With ipc 1024, D
                    // 512, iac 256, Sp 102 and p 200, the highlight is 6528 and the paint term is
                    // 192 * 200 = 38400; the sum 44928 gives 175.
                    v = ((ipc * Sp) >> 4) + (((iac + ((ipc * D) >> 10)) >> 2) * p);
                } else if (mode == Mode::shadow) {
                    v = S * p;
                } else {
                    // The shadow dims only the directional light, so the ambient part survives in
                    // full shadow. The highlight is not faded but cut: at S = 229 it is present,
                    // at 228 it is gone while the diffuse part remains.
                    uint32 ips = (S * ipc) >> 8;
                    uint32 specular = S < 229 ? 0 : (ips * Sp) >> 4;
                    v = specular + (((iac + ((ips * D) >> 10)) >> 2) * p);
                }
                // Saturates each channel, so a strong highlight cannot spill into the neighbouring
                // byte.
                uint32 value = v >= 65536 ? 255 : v >> 8;
                result |= value << (8 * channel);
            }
            pixel = result;
        }
    }
    return r;
}

} // namespace

BRect SPhRP_reference_surface_coefficients_hq(void** inputs, void** outputs,
                                              const SPhRP_Parameters* parameters, BRect rect)
{
    return surface_coefficients(inputs, outputs, parameters, rect, true);
}

BRect SPhRP_reference_surface_coefficients_lq(void** inputs, void** outputs,
                                              const SPhRP_Parameters* parameters, BRect rect)
{
    return surface_coefficients(inputs, outputs, parameters, rect, false);
}

// Sweeps each map row along the light while tracking a falling horizon. The map must have room for
// rows * columns bytes, and the parameters are modified, hence not const.
BRect SPhRP_reference_shadow_coefficients(void** inputs, void** outputs,
                                          SPhRP_Parameters* parameters)
{
    const TBC2DBuffer* clay = (const TBC2DBuffer*)inputs[0];
    const TBC2DBuffer* map = (const TBC2DBuffer*)outputs[0];
    REFPoint3D light = parameters->DirectionalLightSource()->Direction();
    float shadowIntensity = parameters->AmbientLightSource()->ShadowIntensity();
    float length = std::sqrt(light.x * light.x + light.y * light.y);
    // Light running straight along z has no direction in the image plane. Dividing by its length
    // would fail, so an arbitrary axis is used and every cell is written as 255.
    bool lit = !(length > 0.0f);
    float c = lit ? 1.0f : light.x / length;
    float s = lit ? 0.0f : light.y / length;
    float t = lit ? 0.0f : light.z / length;
    float k = std::tan(parameters->DirectionalLightSource()->Hardness() * 0.017453292f);
    // The tangent addition formula: p is the slope t tilted by the hardness in degrees. With t =
    // -1 and a hardness of 10, p is about -0.70, so the outer horizon falls more slowly than the
    // inner one.
    float p = (t + k) / (1.0f - t * k);
    parameters->light_cosine = c;
    parameters->light_sine = s;

    // The last pixel indices: clay has one more point than the image has pixels, so 641 clay
    // columns mean 640 pixels and W = 639.
    float W = (float)(columns_of(clay) - 2);
    float H = (float)(rows_of(clay) - 2);
    const float cornerX[4] = {0, W, 0, W};
    const float cornerY[4] = {0, 0, H, H};
    float minU = 0, maxU = 0, minV = 0, maxV = 0;
    for (int32 i = 0; i < 4; i++) {
        float u = c * cornerX[i] + s * cornerY[i];
        float v = -s * cornerX[i] + c * cornerY[i];
        if (i == 0 || u < minU)
            minU = u;
        if (i == 0 || u > maxU)
            maxU = u;
        if (i == 0 || v < minV)
            minV = v;
        if (i == 0 || v > maxV)
            maxV = v;
    }
    // One extra cell for the inclusive end and one for the fraction: an extent of 10.4 gives 12
    // cells, so position 10.4 still has cells 10 and 11 to blend.
    int32 columns = (int32)(maxU - minU) + 2;
    int32 rows = (int32)(maxV - minV) + 2;
    parameters->shadow_origin_n = minU;
    parameters->shadow_origin_m = minV;
    parameters->shadow_columns = columns;
    parameters->shadow_rows = rows;

    uint8* bytes = (uint8*)map->data;
    for (int32 i = 0; i < rows; i++) {
        float v = minV + (float)i;
        int32 Q = 0, O = 0;
        float R = 0, P = 0;
        for (int32 j = 0; j < columns; j++) {
            float value = 1.0f;
            if (!lit) {
                float u = minU + (float)j;
                // Turns the cell back into image coordinates. Cells of the turned rectangle that
                // fall well outside the clay read as height 0.
                float x = c * u - s * v;
                float y = s * u + c * v;
                float d = clay_height(clay, x, y);
                // Height of the shadow edge here, falling from the last cell that was not in full
                // shadow. With t = -0.5 and R = 10 at Q = 3, V is 8 at j = 7, so a height of 5 is
                // in full shadow.
                float V = R + t * (float)(j - Q);
                if (d < V) {
                    value = shadowIntensity;
                } else {
                    Q = j;
                    R = d;
                    float X = P + p * (float)(j - O);
                    if (d < X) {
                        // Blends between the two horizons. V = 8, X = 9, d = 8.5 and an intensity
                        // of 0.5 give 0.75, stored as 191. Here V <= d < X, so the divisor is
                        // positive. Q and R have moved to this cell, but O and P stay at the last
                        // fully lit one.
                        value = shadowIntensity + (1.0f - shadowIntensity) * (d - V) / (X - V);
                    } else {
                        O = j;
                        P = d;
                    }
                }
            }
            // Rows are packed at the computed column count, not at the map's bounds; shadow_factor
            // relies on the same stride.
            bytes[(size_t)i * columns + j] = (uint8)(int32)(value * 255.0f);
        }
    }
    return clay->bounds;
}

// The image in outputs[0] is both the paint colour and the result, so a second call lights already
// lit pixels again.
BRect SPhRP_reference_render_surface(void** inputs, void** outputs,
                                     const SPhRP_Parameters* parameters, BRect rect)
{
    return render(inputs, outputs, parameters, rect, Mode::surface);
}

// Ignores the light intensities: each colour byte is just scaled by the shadow factor, 200 at S =
// 128 becoming 100.
BRect SPhRP_reference_render_shadow(void** inputs, void** outputs,
                                    const SPhRP_Parameters* parameters, BRect rect)
{
    return render(inputs, outputs, parameters, rect, Mode::shadow);
}

// Not the same as the surface and shadow renders run in turn, since here the shadow leaves the
// ambient light alone.
BRect SPhRP_reference_render_surface_and_shadow(void** inputs, void** outputs,
                                                const SPhRP_Parameters* parameters, BRect rect)
{
    return render(inputs, outputs, parameters, rect, Mode::both);
}
