/*
 * Turns a height field, the clay, into two floats per pixel, A and B, under one directional light
 * and one material. The four public functions end in one template: the plain ones take the
 * rectangle from the parameters and call their _rect counterparts, which pick the model. The
 * template clips the rectangle to A, finds the matching places in B and the clay, then hands each
 * row to a vector kernel, if there is one, and the rest to the pixel kernel.
 */
#include <algorithm>
#include <cmath>

#include "Shading.h"
#include "ShadingKernels.h"

using namespace shading;

namespace {

enum class Model
{
    high,
    low
};

// Gathers the light and material once per call, ahead of the pixel loops. Both must be set in the
// parameters, as they are dereferenced without a check.
FaceLight face_light(const SPhRP_Parameters* parameters)
{
    REFPoint3D direction = parameters->DirectionalLightSource()->Direction();
    const REFMaterialProperties* material = parameters->MaterialProperties();
    return FaceLight{FM_GET_RECIPROCAL_ROOT_TABLE(),
                     material->PowerTable(),
                     direction.x,
                     direction.y,
                     direction.z,
                     material->KD(),
                     material->KS()};
}

// Walks the pixels of rect (snapped, clipped to A) row by row, with the clay
// rows above and below each pixel row; the clay has one point more than the
// pixels in each direction.
template <Model model>
BRect surface_coefficients(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                           BRect rect)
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
    // The clipped rectangle returned here is dropped, so B must cover all of r on the same grid as
    // A; otherwise bStride would not match its rows.
    bBuffer->PointerAndStep(r, &first, &bStep);
    float* b = (float*)first;
    // Half a unit more on each side takes in the corners of the edge pixels: pixels 0 to 3 need
    // the points -0.5 to 3.5, five for four pixels.
    BRect points = clay->PointerAndStep(
        BRect(r.left - 0.5f, r.top - 0.5f, r.right + 0.5f, r.bottom + 0.5f), &first, &clayStep);
    int32 pointColumns = column_count(points);
    int32 pointRows = row_count(points);
    if (!points.IsValid() || pointColumns < 2 || pointRows < 2)
        return r;
    const float* top = (const float*)first;
    // Visited columns plus skipped elements make a full row: 4 columns of a 10-element row have a
    // step of 6.
    const int32 clayStride = pointColumns + clayStep;
    // Pixel x reads point x + 1, so clay that ends early shortens the row.
    const int32 columns = std::min(column_count(r), pointColumns - 1);
    const int32 rows = std::min(row_count(r), pointRows - 1);
    const int32 aStride = column_count(r) + aStep;
    const int32 bStride = column_count(r) + bStep;
    const FaceLight light = face_light(parameters);
    const bool vector = vector_kernels();

    for (int32 row = 0; row < rows; row++) {
        const float* bottom = top + clayStride;
        int32 x = 0;
        if (model == Model::high) {
            // The vector kernel returns the column where it stopped, and the pixel loop goes on
            // from there.
            if (vector)
                x = surface_row_hq_avx2(light, top, bottom, a, b, columns);
            for (; x < columns; x++)
                surface_pixel_hq(light, top[x], top[x + 1], bottom[x], bottom[x + 1], a + x, b + x);
        } else {
            if (vector)
                x = surface_row_lq_avx2(light, top, bottom, a, b, columns);
            for (; x < columns; x++)
                surface_pixel_lq(light, top[x], top[x + 1], bottom[x], a + x, b + x);
        }
        a += aStride;
        b += bStride;
        top = bottom;
    }
    return r;
}

} // namespace

BRect SPhRP_compute_surface_shadeing_coefficients_hq_rect(void** inputs, void** outputs,
                                                          const SPhRP_Parameters* parameters,
                                                          BRect rect)
{
    return surface_coefficients<Model::high>(inputs, outputs, parameters, rect);
}

BRect SPhRP_compute_surface_shadeing_coefficients_lq_rect(void** inputs, void** outputs,
                                                          const SPhRP_Parameters* parameters,
                                                          BRect rect)
{
    return surface_coefficients<Model::low>(inputs, outputs, parameters, rect);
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
