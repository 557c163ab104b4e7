// AVX2 forms of the shading kernels, eight pixels or map cells at a time. They
// do the same float and integer operations in the same order as the plain
// kernels of ShadingKernels.h (no fused multiply-add), so they give the same
// bits; the tests hold them to the plain reference on random reliefs. Only
// these functions use AVX2, through the target attribute.

#include <immintrin.h>

#include <atomic>

#include "ShadingKernels.h"
#include "ShadingReference.h"

namespace {

// Combined with the processor check in vector_kernels, so true permits the AVX2 kernels but cannot
// force them on a processor that lacks them.
std::atomic<bool> s_vector_kernels_allowed{true};

} // namespace

// Takes effect at the next call of vector_kernels; a row already being computed runs to its end
// with the kernel it started in.
void SPhRP_set_vector_kernels(bool enabled)
{
    s_vector_kernels_allowed = enabled;
}

namespace shading {

// To be asked before calling any AVX2 kernel here, since those execute AVX2 instructions without
// checking for themselves. The relaxed load is enough because the flag guards no other data.
bool vector_kernels()
{
    // Looked up once, on the first call; the language makes this initialisation thread-safe.
    static const bool available = __builtin_cpu_supports("avx2");
    return available && s_vector_kernels_allowed.load(std::memory_order_relaxed);
}

namespace {

#define AVX2 SHADING_AVX2

// trsqrt of eight positive floats: the table entry at the significand's 10
// or 11 leading bits, its exponent field lowered by half the exponent.
AVX2 inline __m256 reciprocal_root(const float* table, __m256 v)
{
    const __m256i bits = _mm256_castps_si256(v);
    const __m256i one = _mm256_set1_epi32(1);
    __m256i e = _mm256_and_si256(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(0xFF));
    // Puts back the leading 1 that the float format leaves implicit, so m lies in 0x800000 to
    // 0xFFFFFF.
    __m256i m = _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x7FFFFF)),
                                _mm256_set1_epi32(0x800000));
    __m256i unbiased = _mm256_sub_epi32(e, _mm256_set1_epi32(127));
    // An odd exponent cannot be halved exactly, so its spare factor of 2 goes into the table index
    // instead.
    __m256i odd = _mm256_and_si256(unbiased, one);
    // Exact halving: the unbiased exponent less its odd bit is even.
    __m256i k = _mm256_srai_epi32(_mm256_sub_epi32(unbiased, odd), 1);
    // Even exponents shift by 13 and use entries 0 to 1023; odd ones shift by 12 and use 1024 to
    // 3071. For v = 4 the unbiased exponent is 2, so odd = 0, k = 1 and the index is 0; for v = 2,
    // odd = 1, k = 0 and the index is 1024.
    __m256i index =
        _mm256_sub_epi32(_mm256_srlv_epi32(m, _mm256_sub_epi32(_mm256_set1_epi32(13), odd)),
                         _mm256_set1_epi32(1024));
    __m256i entry = _mm256_castps_si256(_mm256_i32gather_ps(table, index, 4));
    // Subtracting k from the exponent field divides the entry by 2^k without rounding: for v = 4
    // it halves entry 0.
    entry =
        _mm256_add_epi32(entry, _mm256_slli_epi32(_mm256_sub_epi32(_mm256_setzero_si256(), k), 23));
    return _mm256_castsi256_ps(_mm256_and_si256(entry, _mm256_set1_epi32(0x7FFFFFFF)));
}

// A FaceLight with its numbers repeated in eight lanes. The two tables stay plain pointers because
// gathers index them; they are borrowed, so the FaceLight's tables must outlive this.
struct Light8
{
    const float* reciprocal_roots;
    const float* powers;
    __m256 x, y, z, k_d, k_s;
};

AVX2 inline Light8 light8(const FaceLight& light)
{
    return Light8{light.reciprocal_roots,   light.powers,
                  _mm256_set1_ps(light.x),  _mm256_set1_ps(light.y),
                  _mm256_set1_ps(light.z),  _mm256_set1_ps(light.k_d),
                  _mm256_set1_ps(light.k_s)};
}

// Lights eight faces from their slopes. The unit normal is (-gx, -gy, 1) * r, so d is minus its
// dot product with the light vector, positive when the light travels against the normal. r is
// handed back because the hq kernel needs it for its crease test.
AVX2 inline void face_terms8(const Light8& light, __m256 gx, __m256 gy, __m256* diffuse,
                             __m256* specular, __m256* r)
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1.0f);
    // The added 1 keeps q at 1 or more for any finite slopes, which meets reciprocal_root's need
    // for a positive input.
    __m256 q = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(gx, gx), _mm256_mul_ps(gy, gy)), one);
    *r = reciprocal_root(light.reciprocal_roots, q);
    __m256 d = _mm256_mul_ps(
        _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(gx, light.x), _mm256_mul_ps(gy, light.y)),
                      light.z),
        *r);
    // Faces turned away from the light lose both terms at the end; without the mask the diffuse
    // term would go negative and a highlight could show on an unlit face.
    __m256 dark = _mm256_cmp_ps(d, zero, _CMP_LT_OQ);
    // The z component of the light vector mirrored at the face, that is, how directly the
    // reflection points at the viewer. A flat face with r = 1 and light z = -0.6 gives d = 0.6 and
    // c = -0.6 + 1.2 = 0.6, hence table index (int)1228.2 = 1228.
    __m256 c = _mm256_add_ps(light.z, _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), *r), d));
    // SPhRP_power_at: 0 unless c > 0 (NaN too), 1 from c >= 1, else the
    // table at (int)(c * 2047); the index is clamped only to keep the lanes
    // whose value is not taken inside the table.
    __m256 positive = _mm256_cmp_ps(c, zero, _CMP_GT_OQ);
    // Rounding can carry c to 1 or a little above, where the power is taken as exactly 1 rather
    // than looked up.
    __m256 full = _mm256_cmp_ps(c, one, _CMP_GE_OQ);
    __m256i index = _mm256_cvttps_epi32(_mm256_mul_ps(c, _mm256_set1_ps(2047.0f)));
    // The conversion yields the most negative integer for NaN and for values too large for an
    // int32; the max turns that into index 0, so the gather stays inside the table.
    index = _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()),
                             _mm256_set1_epi32(REF_POWER_TABLE_SIZE - 1));
    __m256 power = _mm256_i32gather_ps(light.powers, index, 4);
    power = _mm256_and_ps(_mm256_blendv_ps(power, one, full), positive);
    *diffuse = _mm256_andnot_ps(dark, d);
    *specular = _mm256_andnot_ps(dark, power);
}

} // namespace

// Computes A and B for a row of pixels from the clay rows above and below it, both of which need
// count + 1 readable heights. Returns how many pixels were done, a multiple of 8; the caller must
// finish the rest. With count 21 it returns 16 and leaves 5.
AVX2 int32 surface_row_hq_avx2(const FaceLight& faceLight, const float* top, const float* bottom,
                               float* a, float* b, int32 count)
{
    const Light8 light = light8(faceLight);
    const __m256 signless = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 crease = _mm256_set1_ps(SHADING_CREASE_COSINE);
    int32 x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256 h00 = _mm256_loadu_ps(top + x);
        __m256 h10 = _mm256_loadu_ps(top + x + 1);
        __m256 h01 = _mm256_loadu_ps(bottom + x);
        __m256 h11 = _mm256_loadu_ps(bottom + x + 1);
        // Cuts the pixel's square along the diagonal whose ends differ less in height; a tie takes
        // h00-h11. With h11 = 4 and the other corners 0, 4 > 0 sets split and the cut runs
        // h10-h01.
        __m256 split = _mm256_cmp_ps(_mm256_and_ps(_mm256_sub_ps(h00, h11), signless),
                                     _mm256_and_ps(_mm256_sub_ps(h10, h01), signless), _CMP_GT_OQ);
        __m256 across = _mm256_sub_ps(h10, h00);
        __m256 below = _mm256_sub_ps(h11, h01);
        // Each triangle takes its x slope from the edge it owns. Split, the first is h00, h10, h01
        // and the second h11, h01, h10; otherwise they are h00, h01, h11 and h00, h10, h11. The y
        // slopes are the same in both cases: left edge for the first, right edge for the second.
        __m256 gx1 = _mm256_blendv_ps(below, across, split);
        __m256 gx2 = _mm256_blendv_ps(across, below, split);
        __m256 gy1 = _mm256_sub_ps(h01, h00);
        __m256 gy2 = _mm256_sub_ps(h11, h10);
        __m256 d1, s1, r1, d2, s2, r2;
        face_terms8(light, gx1, gy1, &d1, &s1, &r1);
        face_terms8(light, gx2, gy2, &d2, &s2, &r2);
        _mm256_storeu_ps(a + x,
                         _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(d1, d2), light.k_d), half));
        // r1 * r2 * (gx1 * gx2 + gy1 * gy2 + 1) is the cosine of the angle between the two
        // normals. In the example above the slopes are (0, 0) and (4, 4), giving about 1 /
        // sqrt(33) = 0.17.
        __m256 coplanar =
            _mm256_cmp_ps(_mm256_mul_ps(_mm256_mul_ps(r1, r2),
                                        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(gx1, gx2),
                                                                    _mm256_mul_ps(gy1, gy2)),
                                                      one)),
                          crease, _CMP_GE_OQ);
        __m256 highlight = _mm256_mul_ps(_mm256_mul_ps(_mm256_add_ps(s1, s2), light.k_s), half);
        // Where the cosine falls below the crease limit the mask writes a highlight of 0; the
        // diffuse mean stored in A is unaffected.
        _mm256_storeu_ps(b + x, _mm256_and_ps(highlight, coplanar));
    }
    return x;
}

// Uses a single plane through h00, h10 and h01. The lower right corner is not read, so bottom
// needs count heights while top still needs count + 1. The return value works as in the hq form.
AVX2 int32 surface_row_lq_avx2(const FaceLight& faceLight, const float* top, const float* bottom,
                               float* a, float* b, int32 count)
{
    const Light8 light = light8(faceLight);
    int32 x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256 h00 = _mm256_loadu_ps(top + x);
        __m256 h10 = _mm256_loadu_ps(top + x + 1);
        __m256 h01 = _mm256_loadu_ps(bottom + x);
        __m256 d, s, r;
        face_terms8(light, _mm256_sub_ps(h10, h00), _mm256_sub_ps(h01, h00), &d, &s, &r);
        _mm256_storeu_ps(a + x, _mm256_mul_ps(d, light.k_d));
        _mm256_storeu_ps(b + x, _mm256_mul_ps(s, light.k_s));
    }
    return x;
}

namespace {

// Bytes of the map at eight byte offsets. Each lane reads four bytes from its
// offset; the shadow frame keeps three bytes of the map buffer spare beyond
// the last cell for that.
AVX2 inline __m256i map_bytes(const uint8* map, __m256i offset)
{
    // The wanted byte is the lowest of the four because x86 is little-endian: offset 5 loads bytes
    // 5 to 8 and the mask keeps byte 5.
    return _mm256_and_si256(_mm256_i32gather_epi32((const int*)map, offset, 1),
                            _mm256_set1_epi32(0xFF));
}

// Blends the four map cells around each position and returns 0 to 255. cp and rp are column and
// row positions in 1/1024 of a cell: cp = 2560 is column 2 with fraction 512.
AVX2 inline __m256i shadow_factor8(const ShadowReader& shadow, __m256i cp, __m256i rp)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i fraction = _mm256_set1_epi32(1023);
    const __m256i unit = _mm256_set1_epi32(1024);
    const __m256i columns = _mm256_set1_epi32(shadow.columns);
    // Positions off the map are pulled to its edge before being split into cell and fraction, so
    // the cell offsets cannot become negative.
    cp = _mm256_min_epi32(_mm256_max_epi32(cp, zero), _mm256_set1_epi32(shadow.last_column));
    rp = _mm256_min_epi32(_mm256_max_epi32(rp, zero), _mm256_set1_epi32(shadow.last_row));
    __m256i column = _mm256_srai_epi32(cp, 10);
    __m256i row = _mm256_srai_epi32(rp, 10);
    __m256i fx = _mm256_and_si256(cp, fraction);
    __m256i fy = _mm256_and_si256(rp, fraction);
    __m256i cell = _mm256_add_epi32(_mm256_mullo_epi32(row, columns), column);
    // The step to the right neighbour is 0 in the last column, and the step down is 0 in the last
    // row, so border cells blend with themselves instead of with the next row or memory beyond the
    // map.
    __m256i right = _mm256_and_si256(
        _mm256_cmpgt_epi32(columns, _mm256_add_epi32(column, _mm256_set1_epi32(1))),
        _mm256_set1_epi32(1));
    __m256i down = _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(shadow.rows),
                                                       _mm256_add_epi32(row, _mm256_set1_epi32(1))),
                                    columns);
    __m256i m00 = map_bytes(shadow.map, cell);
    __m256i m10 = map_bytes(shadow.map, _mm256_add_epi32(cell, right));
    __m256i m01 = map_bytes(shadow.map, _mm256_add_epi32(cell, down));
    __m256i m11 = map_bytes(shadow.map, _mm256_add_epi32(_mm256_add_epi32(cell, down), right));
    __m256i gx = _mm256_sub_epi32(unit, fx);
    __m256i gy = _mm256_sub_epi32(unit, fy);
    // Each weight is a product of two fractions cut back to 1024ths before it multiplies its cell.
    // The cuts can lose a little: with fx = fy = 1 the weights are 1022, 0, 0 and 0, so four cells
    // of 255 give 260610 >> 10 = 254. Merging the shifts would change the result.
    __m256i sum = _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(gx, gy), 10), m00);
    sum = _mm256_add_epi32(
        sum, _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(gx, fy), 10), m01));
    sum = _mm256_add_epi32(
        sum, _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(fx, fy), 10), m11));
    sum = _mm256_add_epi32(
        sum, _mm256_mullo_epi32(_mm256_srli_epi32(_mm256_mullo_epi32(gy, fx), 10), m10));
    return _mm256_srli_epi32(sum, 10);
}

} // namespace

// Applies the coefficients to a row of pixels in place, with the unused layers removed at compile
// time. cp and rp give the first pixel's map position and are passed by value, so a caller that
// finishes the row itself must advance them by the returned count: cp + count * cosine, rp - count
// * sine.
template <Layers layers>
AVX2 int32 render_row_avx2(const Intensities& light, const ShadowReader& shadow, bool mapUsable,
                           int32 cp, int32 rp, uint32* pixel, const float* a, const float* b,
                           int32 count)
{
    constexpr bool withSurface = layers != Layers::shadow;
    constexpr bool withShadow = layers != Layers::surface;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Walking one pixel right moves the map position by +cosine columns and -sine rows, so lane n
    // starts n such steps from the first pixel of its group.
    const __m256i cpStep = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(shadow.cosine));
    const __m256i rpStep = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(shadow.sine));
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256 scale = _mm256_set1_ps(1024.0f);
    int32 x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i in = _mm256_loadu_si256((const __m256i*)(pixel + x));
        // Fully lit, which stands whenever there is no usable map to read.
        __m256i S = _mm256_set1_epi32(255);
        if constexpr (withShadow) {
            if (mapUsable)
                S = shadow_factor8(shadow, _mm256_add_epi32(_mm256_set1_epi32(cp), cpStep),
                                   _mm256_sub_epi32(_mm256_set1_epi32(rp), rpStep));
            cp += 8 * shadow.cosine;
            rp -= 8 * shadow.sine;
        }
        __m256i D = _mm256_setzero_si256(), Sp = _mm256_setzero_si256();
        if constexpr (withSurface) {
            // Coefficients become truncated 1024ths, so 0.5 turns into 512; from here on the
            // arithmetic is in integers.
            D = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(a + x), scale));
            Sp = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_loadu_ps(b + x), scale));
        }
        // In a shadow deeper than the threshold the highlight is dropped altogether rather than
        // dimmed: S = 228 loses it, S = 229 keeps it.
        __m256i highlights = _mm256_setzero_si256();
        if constexpr (layers == Layers::both)
            highlights = _mm256_cmpgt_epi32(_mm256_set1_epi32(229), S);
        __m256i out = _mm256_and_si256(in, _mm256_set1_epi32((int)0xFF000000));
        for (int32 channel = 0; channel < 3; channel++) {
            __m256i p = _mm256_and_si256(_mm256_srli_epi32(in, 8 * channel), byte);
            __m256i v;
            if constexpr (layers == Layers::shadow) {
                // S = 255 and p = 200 give v = 51000, which the shift by 8 below turns into 199.
                v = _mm256_mullo_epi32(S, p);
            } else {
                // With both layers the shadow scales this point light alone; the ambient part is
                // added unscaled later, so pixels in shadow keep it.
                __m256i ip = _mm256_set1_epi32((int)light.point[channel]);
                if constexpr (layers == Layers::both)
                    ip = _mm256_srli_epi32(_mm256_mullo_epi32(S, ip), 8);
                // The highlight is added independently of the picture's own colour, already in the
                // 256ths that v uses: ip = 1024 and Sp = 1024 give 65536, a full 256 before the
                // clamp.
                __m256i specular = _mm256_srli_epi32(_mm256_mullo_epi32(ip, Sp), 4);
                if constexpr (layers == Layers::both)
                    specular = _mm256_andnot_si256(highlights, specular);
                // A gain in 256ths for the picture's colour. With ip = 1024, D = 512 and ambient 0
                // it is 512 >> 2 = 128, so p = 200 contributes 25600, or 100 after the last shift.
                __m256i diffuse = _mm256_srli_epi32(
                    _mm256_add_epi32(_mm256_set1_epi32((int)light.ambient[channel]),
                                     _mm256_srli_epi32(_mm256_mullo_epi32(ip, D), 10)),
                    2);
                v = _mm256_add_epi32(specular, _mm256_mullo_epi32(diffuse, p));
            }
            // v >> 8 reaches 256 exactly when v reaches 65536.
            __m256i value = _mm256_min_epu32(_mm256_srli_epi32(v, 8), byte);
            out = _mm256_or_si256(out, _mm256_slli_epi32(value, 8 * channel));
        }
        _mm256_storeu_si256((__m256i*)(pixel + x), out);
    }
    return x;
}

// The template's body lives in this source file, so other source files can link only to the forms
// instantiated here; a further Layers value would need its own line.
template int32 render_row_avx2<Layers::surface>(const Intensities&, const ShadowReader&, bool,
                                                int32, int32, uint32*, const float*, const float*,
                                                int32);
template int32 render_row_avx2<Layers::shadow>(const Intensities&, const ShadowReader&, bool, int32,
                                               int32, uint32*, const float*, const float*, int32);
template int32 render_row_avx2<Layers::both>(const Intensities&, const ShadowReader&, bool, int32,
                                             int32, uint32*, const float*, const float*, int32);

namespace {

// The clay as eight lanes see it: its bounds, the one-unit margin beyond them
// and its cell counts, set once per call.
struct Clay8
{
    const float* heights;
    __m256 left, right, top, bottom;
    __m256 outerLeft, outerRight, outerTop, outerBottom;
    __m256i columns, rows;
};

AVX2 inline Clay8 clay8(const ClaySampler& clay)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 left = _mm256_set1_ps(clay.left), right = _mm256_set1_ps(clay.right);
    const __m256 top = _mm256_set1_ps(clay.top), bottom = _mm256_set1_ps(clay.bottom);
    return Clay8{clay.heights,
                 left,
                 right,
                 top,
                 bottom,
                 _mm256_sub_ps(left, one),
                 _mm256_add_ps(right, one),
                 _mm256_sub_ps(top, one),
                 _mm256_add_ps(bottom, one),
                 _mm256_set1_epi32(clay.columns),
                 _mm256_set1_epi32(clay.rows)};
}

// The position (x, y) clamped into the clay, less its top left corner.
AVX2 inline void clay_offset8(const Clay8& clay, __m256 x, __m256 y, __m256* fx, __m256* fy)
{
    // max_ps gives its second operand for NaN, keeping those lanes (which
    // the caller's inside mask drops) within the clay.
    *fx = _mm256_sub_ps(_mm256_min_ps(_mm256_max_ps(x, clay.left), clay.right), clay.left);
    *fy = _mm256_sub_ps(_mm256_min_ps(_mm256_max_ps(y, clay.top), clay.bottom), clay.top);
}

// ClaySampler::height of eight positions, with the same operations in the
// same order.
AVX2 inline __m256 clay_height8(const Clay8& clay, __m256 x, __m256 y)
{
    const __m256i oneCell = _mm256_set1_epi32(1);
    __m256 inside = _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(x, clay.outerLeft, _CMP_GE_OQ),
                                                _mm256_cmp_ps(x, clay.outerRight, _CMP_LE_OQ)),
                                  _mm256_and_ps(_mm256_cmp_ps(y, clay.outerTop, _CMP_GE_OQ),
                                                _mm256_cmp_ps(y, clay.outerBottom, _CMP_LE_OQ)));
    __m256 fx, fy;
    clay_offset8(clay, x, y, &fx, &fy);
    __m256i i = _mm256_cvttps_epi32(fx);
    __m256i k = _mm256_cvttps_epi32(fy);
    __m256 ax = _mm256_sub_ps(fx, _mm256_cvtepi32_ps(i));
    __m256 ay = _mm256_sub_ps(fy, _mm256_cvtepi32_ps(k));
    __m256i point = _mm256_add_epi32(_mm256_mullo_epi32(k, clay.columns), i);
    __m256i next =
        _mm256_and_si256(_mm256_cmpgt_epi32(clay.columns, _mm256_add_epi32(i, oneCell)), oneCell);
    __m256i down =
        _mm256_and_si256(_mm256_cmpgt_epi32(clay.rows, _mm256_add_epi32(k, oneCell)), clay.columns);
    __m256 h00 = _mm256_i32gather_ps(clay.heights, point, 4);
    __m256 h10 = _mm256_i32gather_ps(clay.heights, _mm256_add_epi32(point, next), 4);
    __m256 h01 = _mm256_i32gather_ps(clay.heights, _mm256_add_epi32(point, down), 4);
    __m256 h11 =
        _mm256_i32gather_ps(clay.heights, _mm256_add_epi32(_mm256_add_epi32(point, down), next), 4);
    __m256 upper = _mm256_add_ps(h00, _mm256_mul_ps(_mm256_sub_ps(h10, h00), ax));
    __m256 lower = _mm256_add_ps(h01, _mm256_mul_ps(_mm256_sub_ps(h11, h01), ax));
    return _mm256_and_ps(_mm256_add_ps(upper, _mm256_mul_ps(_mm256_sub_ps(lower, upper), ay)),
                         inside);
}

} // namespace

AVX2 int32 shadow_heights_avx2(const ClaySampler& clay, const ShadowLight& light, float N0, float v,
                               int32 first, int32 count, float* heights)
{
    const __m256 c = _mm256_set1_ps(light.c);
    const __m256 s = _mm256_set1_ps(light.s);
    const __m256 sv = _mm256_mul_ps(s, _mm256_set1_ps(v));
    const __m256 cv = _mm256_mul_ps(c, _mm256_set1_ps(v));
    const __m256 origin = _mm256_set1_ps(N0);
    const Clay8 box = clay8(clay);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    int32 done = 0;
    for (; done + 8 <= count; done += 8) {
        __m256i j = _mm256_add_epi32(_mm256_set1_epi32(first + done), lanes);
        __m256 u = _mm256_add_ps(origin, _mm256_cvtepi32_ps(j));
        __m256 x = _mm256_sub_ps(_mm256_mul_ps(c, u), sv);
        __m256 y = _mm256_add_ps(_mm256_mul_ps(s, u), cv);
        _mm256_storeu_ps(heights + done, clay_height8(box, x, y));
    }
    return done;
}

namespace {

// The constants of one shadow map computation, as eight lanes use them.
struct ShadowTrack8
{
    Clay8 box;
    const float* heights;
    __m256 c, s, t, p, umbra, penumbraRange;
    float N0;
    int32 columns;
    bool prefetch;
};

// One group of eight map rows: where it is across the light, and its
// horizon (the last lit cell Q with its height R, the last fully lit cell O
// with its height P) between stretches.
struct ShadowRows8
{
    __m256 sv, cv;
    __m256i Q, O;
    __m256 R, P;
    uint8* cells;
};

// Cells first .. end - 1 of the group's rows: the plain loop's tracker,
// each branch as a mask.
template <bool prefetch>
AVX2 __attribute__((always_inline)) inline void track_shadow8(const ShadowTrack8& k, ShadowRows8& g, int32 first, int32 end)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const __m256 byteScale = _mm256_set1_ps(255.0f);
    // Prefetching pays only where the clay leaves the caches and the map
    // rows cross its rows; elsewhere the processor's own prefetch keeps up.
    const int32 kShadowAhead = 24;
    // Locals, so that the byte stores into the map, which may alias
    // anything, do not make the compiler reload them every cell.
    const Clay8 box = k.box;
    const float* const heights = k.heights;
    const __m256 c = k.c, s = k.s, t = k.t, p = k.p, umbra = k.umbra;
    const __m256 penumbraRange = k.penumbraRange;
    const float N0 = k.N0;
    const size_t columns = (size_t)k.columns;
    const __m256 sv = g.sv, cv = g.cv;
    uint8* const cells = g.cells;
    __m256i Q = g.Q, O = g.O;
    __m256 R = g.R, P = g.P;
    for (int32 j = first; j < end; j++) {
        const __m256i jj = _mm256_set1_epi32(j);
        const __m256 u = _mm256_set1_ps(N0 + (float)j);
        // The clay height under the cell, as ClaySampler::height.
        __m256 x = _mm256_sub_ps(_mm256_mul_ps(c, u), sv);
        __m256 y = _mm256_add_ps(_mm256_mul_ps(s, u), cv);
        if constexpr (prefetch) {
            // The clay under the cells kShadowAhead columns on, asked for
            // now: along a light that is not along an axis each lane meets
            // a new clay row every cell or two, which no prefetcher
            // foresees. A hint only; the position is clamped into the clay
            // as the heights' is.
            const __m256 ua = _mm256_set1_ps(N0 + (float)(j + kShadowAhead));
            __m256 xa = _mm256_sub_ps(_mm256_mul_ps(c, ua), sv);
            __m256 ya = _mm256_add_ps(_mm256_mul_ps(s, ua), cv);
            __m256 fxa, fya;
            clay_offset8(box, xa, ya, &fxa, &fya);
            alignas(32) int32 ahead[8];
            _mm256_store_si256(
                (__m256i*)ahead,
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_cvttps_epi32(fya), box.columns),
                                 _mm256_cvttps_epi32(fxa)));
#pragma GCC unroll 8
            for (int32 lane = 0; lane < 8; lane++)
                _mm_prefetch((const char*)(heights + ahead[lane]), _MM_HINT_T0);
        }
        __m256 d = clay_height8(box, x, y);

        __m256 V =
            _mm256_add_ps(R, _mm256_mul_ps(t, _mm256_cvtepi32_ps(_mm256_sub_epi32(jj, Q))));
        __m256 X =
            _mm256_add_ps(P, _mm256_mul_ps(p, _mm256_cvtepi32_ps(_mm256_sub_epi32(jj, O))));
        __m256 shadowed = _mm256_cmp_ps(d, V, _CMP_LT_OQ);
        __m256 below = _mm256_cmp_ps(d, X, _CMP_LT_OQ);
        __m256 soft = _mm256_andnot_ps(shadowed, below);
        __m256 full = _mm256_andnot_ps(_mm256_or_ps(shadowed, below),
                                       _mm256_castsi256_ps(_mm256_set1_epi32(-1)));
        // Lanes that are not in the soft edge may divide by 0 here; their
        // quotient is not taken.
        __m256 edge = _mm256_add_ps(
            umbra, _mm256_div_ps(_mm256_mul_ps(penumbraRange, _mm256_sub_ps(d, V)),
                                   _mm256_sub_ps(X, V)));
        __m256 value = _mm256_blendv_ps(_mm256_blendv_ps(one, edge, soft), umbra, shadowed);
        __m256i lit = _mm256_castps_si256(
            _mm256_xor_ps(shadowed, _mm256_castsi256_ps(_mm256_set1_epi32(-1))));
        Q = _mm256_blendv_epi8(Q, jj, lit);
        R = _mm256_blendv_ps(R, d, _mm256_castsi256_ps(lit));
        O = _mm256_blendv_epi8(O, jj, _mm256_castps_si256(full));
        P = _mm256_blendv_ps(P, d, full);

        alignas(32) int32 bytes[8];
        _mm256_store_si256((__m256i*)bytes, _mm256_cvttps_epi32(_mm256_mul_ps(value, byteScale)));
        for (int32 lane = 0; lane < 8; lane++)
            cells[(size_t)lane * columns + j] = (uint8)bytes[lane];
    }
    g.Q = Q;
    g.O = O;
    g.R = R;
    g.P = P;
}

// Map rows row .. row + 7 before their first cell.
AVX2 inline ShadowRows8 start_rows8(const ShadowTrack8& k, float M0, uint8* map, int32 row)
{
    // v of each lane's row, as the plain loop computes it.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 v = _mm256_add_ps(
        _mm256_set1_ps(M0), _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(row), lanes)));
    return ShadowRows8{_mm256_mul_ps(k.s, v),  _mm256_mul_ps(k.c, v), _mm256_setzero_si256(),
                       _mm256_setzero_si256(), _mm256_setzero_ps(),   _mm256_setzero_ps(),
                       map + (size_t)row * k.columns};
}

} // namespace

AVX2 int32 shadow_rows_avx2(const ClaySampler& clay, const ShadowLight& light, float N0, float M0,
                            float shadowIntensity, int32 columns, uint8* map, int32 first,
                            int32 end)
{
    const ShadowTrack8 k{clay8(clay),
                         clay.heights,
                         _mm256_set1_ps(light.c),
                         _mm256_set1_ps(light.s),
                         _mm256_set1_ps(light.t),
                         _mm256_set1_ps(light.p),
                         _mm256_set1_ps(shadowIntensity),
                         _mm256_set1_ps(1.0f - shadowIntensity),
                         N0,
                         columns,
                         (int64)clay.columns * clay.rows > (1 << 21) &&
                             std::fabs(light.c) > 0.05f && std::fabs(light.s) > 0.05f};
    // The rows go in blocks of kBlockGroups groups, a stretch of columns at
    // a time, so that the clay a block's stretch reads stays in the cache
    // for all its groups: along a light across the axes neighbouring rows
    // read the same clay lines, which a whole row at a time evicts before
    // the next group comes by. Each row still takes its cells in order.
    const int32 kBlockGroups = 16;
    const int32 kBlockStretch = 64;

    int32 row = first;
    if (!k.prefetch) {
        // The clay stays in the caches: whole rows, one group at a time.
        for (; row + 8 <= end; row += 8) {
            ShadowRows8 g = start_rows8(k, M0, map, row);
            track_shadow8<false>(k, g, 0, columns);
        }
        return row - first;
    }
    while (row + 8 <= end) {
        const int32 groups = std::min(kBlockGroups, (end - row) / 8);
        ShadowRows8 block[kBlockGroups];
        for (int32 g = 0; g < groups; g++)
            block[g] = start_rows8(k, M0, map, row + 8 * g);
        for (int32 start = 0; start < columns; start += kBlockStretch) {
            const int32 stop = std::min(start + kBlockStretch, columns);
            for (int32 g = 0; g < groups; g++)
                track_shadow8<true>(k, block[g], start, stop);
        }
        row += 8 * groups;
    }
    return row - first;
}

} // namespace shading
