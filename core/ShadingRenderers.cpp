/*
 * Shades output pixels in place, a row at a time, from the surface coefficients, the shadow map or
 * both. One template serves the three cases: it fixes the visible rectangle, converts lights and
 * shadow frame to integers once, then lets the vector kernel do the front of each row and a scalar
 * loop the rest. Both parts share the same running map position, so the handover must leave it
 * exactly where the kernel stopped. The public functions only choose the layers and the rectangle.
 */
#include <algorithm>

#include "Shading.h"
#include "ShadingKernels.h"

using namespace shading;

namespace {

// Converts the frame stored in the parameters to 1/1024 cells, truncating toward zero. The result
// refers to the map's bytes and does not copy them.
ShadowReader shadow_reader(const TBC2DBuffer* map, const SPhRP_Parameters* p, bool combined)
{
    ShadowReader reader;
    reader.map = (const uint8*)map->data;
    reader.columns = p->shadow_columns;
    reader.rows = p->shadow_rows;
    reader.cosine = (int32)(p->light_cosine * 1024.0f);
    reader.sine = (int32)(p->light_sine * 1024.0f);
    // The offset is added before truncation: an origin of 0 becomes 1 along the light and -1
    // across it. The shadow-only renderer goes without it, so the two may read slightly different
    // positions.
    if (combined) {
        reader.origin_n = (int32)(p->shadow_origin_n * 1024.0f + 1.0f);
        reader.origin_m = (int32)(p->shadow_origin_m * 1024.0f - 1.0f);
    } else {
        reader.origin_n = (int32)(p->shadow_origin_n * 1024.0f);
        reader.origin_m = (int32)(p->shadow_origin_m * 1024.0f);
    }
    // Multiples of 1024, so a position clamped to the end has fraction 0.
    reader.last_column = (reader.columns - 1) * 1024;
    reader.last_row = (reader.rows - 1) * 1024;
    return reader;
}

// Index 0 is blue, to match the lowest byte of a pixel. The ambient light already includes kA
// here, so the pixel loop never sees the material.
Intensities intensities(const SPhRP_Parameters* p)
{
    REFRGBColor ip = p->DirectionalLightSource()->Intensity();
    REFRGBColor ia = p->AmbientLightSource()->Intensity();
    float kA = p->MaterialProperties()->KA();
    Intensities result;
    result.point[0] = (uint32)(int32)(ip.b * 1024.0f);
    result.point[1] = (uint32)(int32)(ip.g * 1024.0f);
    result.point[2] = (uint32)(int32)(ip.r * 1024.0f);
    result.ambient[0] = (uint32)(int32)(ia.b * kA * 1024.0f);
    result.ambient[1] = (uint32)(int32)(ia.g * kA * 1024.0f);
    result.ambient[2] = (uint32)(int32)(ia.r * kA * 1024.0f);
    return result;
}

template <Layers layers>
BRect render(void** inputs, void** outputs, const SPhRP_Parameters* p, BRect rect)
{
    constexpr bool withSurface = layers != Layers::shadow;
    constexpr bool withShadow = layers != Layers::surface;
    const TBC2DBuffer* output = (const TBC2DBuffer*)outputs[0];

    void* first;
    int32 outputStep, aStep = 0, bStep = 0;
    // The returned rectangle drives all the loops below. The step is what remains from the end of
    // one row of it to the start of the next, in elements.
    BRect r = output->PointerAndStep(snap(rect), &first, &outputStep);
    if (!r.IsValid())
        return r;
    uint32* pixel = (uint32*)first;
    const float* a = nullptr;
    const float* b = nullptr;
    // The rectangles returned for a and b are ignored, so both buffers must cover the whole of r;
    // otherwise their rows would not line up with the output.
    if constexpr (withSurface) {
        ((const TBC2DBuffer*)inputs[0])->PointerAndStep(r, &first, &aStep);
        // first is reused by the next call, so its value is taken here.
        a = (const float*)first;
        ((const TBC2DBuffer*)inputs[1])->PointerAndStep(r, &first, &bStep);
        b = (const float*)first;
    }
    // Zeroed so that the surface case, which never fills it, still computes defined row positions.
    ShadowReader shadow{};
    bool mapUsable = false;
    if constexpr (withShadow) {
        const TBC2DBuffer* map = (const TBC2DBuffer*)inputs[layers == Layers::shadow ? 0 : 2];
        shadow = shadow_reader(map, p, layers == Layers::both);
        // Before the first shadow computation there is no map: fully lit.
        mapUsable = shadow.columns > 0 && shadow.rows > 0;
    }
    const Intensities light = intensities(p);
    const int32 columns = column_count(r);
    const int32 rows = row_count(r);
    const int32 x0 = (int32)r.left;
    const int32 y0 = (int32)r.top;
    const bool vector = vector_kernels();

    for (int32 row = 0; row < rows; row++) {
        const int32 y = y0 + row;
        // Map positions of the row's first pixel; they step exactly in
        // integers along the row.
        int32 cp = shadow.cosine * x0 + shadow.sine * y - shadow.origin_n;
        int32 rp = shadow.cosine * y - shadow.sine * x0 - shadow.origin_m;
        int32 x = 0;
        // The kernel returns how many pixels it did. If that is 16 of 21, both positions move on
        // by 16 steps and the loop below finishes the last 5.
        if (vector) {
            x = render_row_avx2<layers>(light, shadow, mapUsable, cp, rp, pixel, a, b, columns);
            cp += x * shadow.cosine;
            rp -= x * shadow.sine;
        }
        for (; x < columns; x++) {
            uint32 S = 255;
            if constexpr (withShadow) {
                if (mapUsable)
                    S = shadow.factor(cp, rp);
                cp += shadow.cosine;
                rp -= shadow.sine;
            }
            uint32 D = 0, Sp = 0;
            if constexpr (withSurface) {
                // Truncated like the intensities: a coefficient of 0.5 becomes 512.
                D = (uint32)(int32)(a[x] * 1024.0f);
                Sp = (uint32)(int32)(b[x] * 1024.0f);
            }
            pixel[x] = shade_pixel<layers>(light, pixel[x], S, D, Sp);
        }
        // pixel, a and b stay at the row's start while x runs, so a full row plus the buffer's own
        // step leads to the next one.
        pixel += columns + outputStep;
        if constexpr (withSurface) {
            a += columns + aStep;
            b += columns + bStep;
        }
    }
    return r;
}

} // namespace

// Pixels are shaded in place and the rectangle is grown to whole pixels with inclusive edges.
// Rectangles handled in turn must therefore not share a column and row: x ranges 0 .. 5 and 5 .. 9
// would shade column 5 twice.
BRect SPhRP_render_surface_rect(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                                BRect rect)
{
    return render<Layers::surface>(inputs, outputs, parameters, rect);
}

BRect SPhRP_render_shadow_rect(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                               BRect rect)
{
    return render<Layers::shadow>(inputs, outputs, parameters, rect);
}

// Not the same as the surface followed by the shadow: here the factor scales the directional light
// alone and leaves the ambient part as it is.
BRect SPhRP_render_surface_and_shadow_rect(void** inputs, void** outputs,
                                           const SPhRP_Parameters* parameters, BRect rect)
{
    return render<Layers::both>(inputs, outputs, parameters, rect);
}

// The untyped pointer must be an SPhRP_Parameters; its rectangle member sets the area to render.
BRect SPhRP_render_surface(void** inputs, void** outputs, void* parameters)
{
    const SPhRP_Parameters* p = (const SPhRP_Parameters*)parameters;
    return SPhRP_render_surface_rect(inputs, outputs, p, p->rectangle);
}

BRect SPhRP_render_shadow(void** inputs, void** outputs, void* parameters)
{
    const SPhRP_Parameters* p = (const SPhRP_Parameters*)parameters;
    return SPhRP_render_shadow_rect(inputs, outputs, p, p->rectangle);
}

BRect SPhRP_render_surface_and_shadow(void** inputs, void** outputs, void* parameters)
{
    const SPhRP_Parameters* p = (const SPhRP_Parameters*)parameters;
    return SPhRP_render_surface_and_shadow_rect(inputs, outputs, p, p->rectangle);
}
