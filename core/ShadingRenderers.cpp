#include <algorithm>

#include "Shading.h"
#include "ShadingKernels.h"

using namespace shading;

namespace {

enum class Layers
{
    surface,
    shadow,
    both
};

// The frame of the shadow map in the renderers' integer form: positions in
// 1/1024 of a map cell.
struct ShadowReader
{
    const uint8* map;
    int32 columns;
    int32 rows;
    int32 cosine;
    int32 sine;
    int32 origin_n;
    int32 origin_m;
    int32 last_column;
    int32 last_row;

    // S, 0..255: the map bilinearly at (cp, rp), clamped into the map. At the
    // last column or row the missing neighbours carry weight 0, so reading
    // the clamped neighbour instead is exact.
    uint32 factor(int32 cp, int32 rp) const
    {
        cp = std::clamp(cp, 0, last_column);
        rp = std::clamp(rp, 0, last_row);
        int32 column = cp >> 10;
        int32 row = rp >> 10;
        uint32 fx = (uint32)cp & 1023;
        uint32 fy = (uint32)rp & 1023;
        const uint8* cell = map + (size_t)row * columns + column;
        int32 right = column + 1 < columns ? 1 : 0;
        int32 down = row + 1 < rows ? columns : 0;
        uint32 m00 = cell[0];
        uint32 m10 = cell[right];
        uint32 m01 = cell[down];
        uint32 m11 = cell[down + right];
        // Each weight is a product of two 10-bit fractions brought back to 10
        // bits; the sum of weight * byte fits in 18 + 10 bits.
        return ((((1024 - fx) * (1024 - fy)) >> 10) * m00 + (((1024 - fx) * fy) >> 10) * m01 +
                ((fx * fy) >> 10) * m11 + (((1024 - fy) * fx) >> 10) * m10) >>
               10;
    }
};

ShadowReader shadow_reader(const TBC2DBuffer* map, const SPhRP_Parameters* p, bool combined)
{
    ShadowReader reader;
    reader.map = (const uint8*)map->data;
    reader.columns = p->shadow_columns;
    reader.rows = p->shadow_rows;
    reader.cosine = (int32)(p->light_cosine * 1024.0f);
    reader.sine = (int32)(p->light_sine * 1024.0f);
    if (combined) {
        reader.origin_n = (int32)(p->shadow_origin_n * 1024.0f + 1.0f);
        reader.origin_m = (int32)(p->shadow_origin_m * 1024.0f - 1.0f);
    } else {
        reader.origin_n = (int32)(p->shadow_origin_n * 1024.0f);
        reader.origin_m = (int32)(p->shadow_origin_m * 1024.0f);
    }
    reader.last_column = (reader.columns - 1) * 1024;
    reader.last_row = (reader.rows - 1) * 1024;
    return reader;
}

// Intensities in 1/1024 per channel, blue, green, red.
struct Intensities
{
    uint32 point[3];
    uint32 ambient[3];
};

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

// v / 256, saturating at 255.
inline uint32 channel_value(uint32 v)
{
    return v >= 65536 ? 255 : v >> 8;
}

template <Layers layers>
BRect render(void** inputs, void** outputs, const SPhRP_Parameters* p, BRect rect)
{
    constexpr bool withSurface = layers != Layers::shadow;
    constexpr bool withShadow = layers != Layers::surface;
    const TBC2DBuffer* output = (const TBC2DBuffer*)outputs[0];

    void* first;
    int32 outputStep, aStep = 0, bStep = 0;
    BRect r = output->PointerAndStep(snap(rect), &first, &outputStep);
    if (!r.IsValid())
        return r;
    uint32* pixel = (uint32*)first;
    const float* a = nullptr;
    const float* b = nullptr;
    if constexpr (withSurface) {
        ((const TBC2DBuffer*)inputs[0])->PointerAndStep(r, &first, &aStep);
        a = (const float*)first;
        ((const TBC2DBuffer*)inputs[1])->PointerAndStep(r, &first, &bStep);
        b = (const float*)first;
    }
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

    for (int32 row = 0; row < rows; row++) {
        int32 y = y0 + row;
        // Map positions step exactly in integers along the row.
        int32 cp = shadow.cosine * x0 + shadow.sine * y - shadow.origin_n;
        int32 rp = shadow.cosine * y - shadow.sine * x0 - shadow.origin_m;
        for (int32 x = 0; x < columns; x++) {
            uint32 in = *pixel;
            uint32 S = 255;
            if constexpr (withShadow) {
                if (mapUsable)
                    S = shadow.factor(cp, rp);
                cp += shadow.cosine;
                rp -= shadow.sine;
            }
            uint32 D = 0, Sp = 0;
            if constexpr (withSurface) {
                D = (uint32)(int32)(*a++ * 1024.0f);
                Sp = (uint32)(int32)(*b++ * 1024.0f);
            }
            uint32 out = in & 0xFF000000;
            for (int32 channel = 0; channel < 3; channel++) {
                uint32 value = (in >> (8 * channel)) & 0xFF;
                uint32 v;
                if constexpr (layers == Layers::surface) {
                    uint32 ip = light.point[channel];
                    v = ((ip * Sp) >> 4) +
                        (((light.ambient[channel] + ((ip * D) >> 10)) >> 2) * value);
                } else if constexpr (layers == Layers::shadow) {
                    v = S * value;
                } else {
                    // The shadow scales the directional light; highlights only
                    // where the factor is at least 229.
                    uint32 ip = (S * light.point[channel]) >> 8;
                    uint32 specular = S < 229 ? 0 : (ip * Sp) >> 4;
                    v = specular + (((light.ambient[channel] + ((ip * D) >> 10)) >> 2) * value);
                }
                out |= channel_value(v) << (8 * channel);
            }
            *pixel++ = out;
        }
        pixel += outputStep;
        if constexpr (withSurface) {
            a += aStep;
            b += bStep;
        }
    }
    return r;
}

} // namespace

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

BRect SPhRP_render_surface_and_shadow_rect(void** inputs, void** outputs,
                                           const SPhRP_Parameters* parameters, BRect rect)
{
    return render<Layers::both>(inputs, outputs, parameters, rect);
}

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
