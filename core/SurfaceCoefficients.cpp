#include <algorithm>
#include <cmath>

#include "Shading.h"
#include "ShadingKernels.h"

using namespace shading;

namespace {

// Walks the pixels of rect (snapped, clipped to A) with the four clay heights
// at each pixel's corners and hands them to the pixel kernel.
template <typename Kernel>
BRect walk_pixels(void** inputs, void** outputs, BRect rect, Kernel kernel)
{
    const TBC2DBuffer* clay = (const TBC2DBuffer*)inputs[0];
    const TBC2DBuffer* aBuffer = (const TBC2DBuffer*)outputs[0];
    const TBC2DBuffer* bBuffer = (const TBC2DBuffer*)outputs[1];

    void* first;
    int32 aStep, bStep, clayStep;
    BRect r = aBuffer->PointerAndStep(snap(rect), &first, &aStep);
    if (!r.IsValid())
        return r;
    float* a = (float*)first;
    bBuffer->PointerAndStep(r, &first, &bStep);
    float* b = (float*)first;
    BRect points = clay->PointerAndStep(
        BRect(r.left - 0.5f, r.top - 0.5f, r.right + 0.5f, r.bottom + 0.5f), &first, &clayStep);
    int32 pointColumns = column_count(points);
    int32 pointRows = row_count(points);
    if (!points.IsValid() || pointColumns < 2 || pointRows < 2)
        return r;
    const float* top = (const float*)first;
    int32 clayStride = pointColumns + clayStep;
    // The clay has one point more than the pixels in each direction.
    int32 columns = std::min(column_count(r), pointColumns - 1);
    int32 rows = std::min(row_count(r), pointRows - 1);
    int32 aSkip = column_count(r) - columns + aStep;
    int32 bSkip = column_count(r) - columns + bStep;

    for (int32 row = 0; row < rows; row++) {
        const float* bottom = top + clayStride;
        for (int32 x = 0; x < columns; x++)
            kernel(top[x], top[x + 1], bottom[x], bottom[x + 1], a++, b++);
        a += aSkip;
        b += bSkip;
        top = bottom;
    }
    return r;
}

FaceLight face_light(const SPhRP_Parameters* parameters)
{
    REFPoint3D direction = parameters->DirectionalLightSource()->Direction();
    return FaceLight{FM_GET_RECIPROCAL_ROOT_TABLE(), parameters->MaterialProperties()->PowerTable(),
                     direction.x, direction.y, direction.z};
}

} // namespace

BRect SPhRP_compute_surface_shadeing_coefficients_hq_rect(void** inputs, void** outputs,
                                                          const SPhRP_Parameters* parameters,
                                                          BRect rect)
{
    const FaceLight light = face_light(parameters);
    const float kD = parameters->MaterialProperties()->KD();
    const float kS = parameters->MaterialProperties()->KS();
    return walk_pixels(
        inputs, outputs, rect, [&](float h00, float h10, float h01, float h11, float* a, float* b) {
            // Split along the diagonal whose heights differ less.
            float gx1, gy1, gx2, gy2;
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
            float d1, s1, r1, d2, s2, r2;
            face_terms(light, gx1, gy1, &d1, &s1, &r1);
            face_terms(light, gx2, gy2, &d2, &s2, &r2);
            *a = (d1 + d2) * kD / 2.0f;
            // No highlight on a crease.
            *b = r1 * r2 * (gx1 * gx2 + gy1 * gy2 + 1.0f) > 0.98f ? (s1 + s2) * kS / 2.0f : 0.0f;
        });
}

BRect SPhRP_compute_surface_shadeing_coefficients_lq_rect(void** inputs, void** outputs,
                                                          const SPhRP_Parameters* parameters,
                                                          BRect rect)
{
    const FaceLight light = face_light(parameters);
    const float kD = parameters->MaterialProperties()->KD();
    const float kS = parameters->MaterialProperties()->KS();
    return walk_pixels(inputs, outputs, rect,
                       [&](float h00, float h10, float h01, float, float* a, float* b) {
                           float d, s, r;
                           face_terms(light, h10 - h00, h01 - h00, &d, &s, &r);
                           *a = d * kD;
                           *b = s * kS;
                       });
}

BRect SPhRP_compute_surface_shadeing_coefficients_hq(void** inputs, void** outputs,
                                                     void* parameters)
{
    const SPhRP_Parameters* p = (const SPhRP_Parameters*)parameters;
    return SPhRP_compute_surface_shadeing_coefficients_hq_rect(inputs, outputs, p, p->rectangle);
}

BRect SPhRP_compute_surface_shadeing_coefficients_lq(void** inputs, void** outputs,
                                                     void* parameters)
{
    const SPhRP_Parameters* p = (const SPhRP_Parameters*)parameters;
    return SPhRP_compute_surface_shadeing_coefficients_lq_rect(inputs, outputs, p, p->rectangle);
}
