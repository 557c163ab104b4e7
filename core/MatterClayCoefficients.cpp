// The clay's coefficients of a Matter: the surface coefficients and the
// shadow map the clay stage shades with, for the clay layers that are on.
// The banded shadow update after a stamp is in MatterShadowBand.cpp.

#include "Matter.h"

#include "MatterRowPieces.h"
#include "RenderWorkers.h"
#include "Shading.h"

using namespace matter_pieces;

namespace {

// A row-band shading routine over a rectangle already clipped to its first
// output, in row pieces on the worker pool.
struct ShadingJob
{
    BRect (*routine)(void**, void**, const SPhRP_Parameters*, BRect);
    void** inputs;
    void** outputs;
    const SPhRP_Parameters* parameters;
    BRect rect;
};

void run_shading_piece(int32 index, void* data)
{
    ShadingJob* job = (ShadingJob*)data;
    job->routine(job->inputs, job->outputs, job->parameters, piece_of(job->rect, index));
}

// Runs a row-band shading routine on r, shared out when r is large. The
// result is the routine's on the whole of r: r snapped and clipped to the
// bounds of the routine's first output (the coefficients or the output
// image, which both cover the image).
BRect run_shading(BRect (*routine)(void**, void**, const SPhRP_Parameters*, BRect), void** inputs,
                  void** outputs, const SPhRP_Parameters* parameters, BRect r,
                  const TBC2DBuffer& bounds)
{
    void* first;
    int32 step;
    BRect clipped = bounds.PointerAndStep(snap(r), &first, &step);
    if (pixel_count(clipped) < kParallelPixels)
        return routine(inputs, outputs, parameters, r);
    ShadingJob job = {routine, inputs, outputs, parameters, clipped};
    RenderWorkers::Run(piece_count(clipped), run_shading_piece, &job);
    return clipped;
}

} // namespace

// The shadow map of the whole clay; returns the clay bounds.
BRect Matter::compute_shadow()
{
    int32 rows = SPhRP_prepare_shadow_frame(m_shadow_coefficients_inputs, m_shading_parameters);
    compute_shadow_rows(0, rows);
    return ClayBounds();
}

// The surface coefficients inside snapped, fast while the speed flag is set;
// returns the rectangle of the output they affect.
BRect Matter::compute_surface(BRect snapped)
{
    return run_shading(m_speed_flag ? SPhRP_compute_surface_shadeing_coefficients_lq_rect
                                    : SPhRP_compute_surface_shadeing_coefficients_hq_rect,
                       m_surface_coefficients_inputs, m_surface_coefficients_outputs,
                       m_shading_parameters, snapped, m_coefficients_a_descriptor);
}

// The clay's coefficients for the layers that are on: the surface ones
// inside snapped, the shadow map always for the whole clay. Returns the
// rectangle of the output they affect.
//
// With the coefficients current, the clay changed only inside snapped: the
// shadow map is then tracked again only along the rows that can see the
// change, and the rectangle is that of the pixels whose shadow changed (a
// clay that turns flat or stops being flat changes every pixel).
BRect Matter::compute_coefficients(BRect snapped)
{
    bool wasFlat = m_clay_flat;
    m_clay_flat = clay_is_flat();
    bool shadow = (m_layer_state & MATTER_LAYER_SHADOW) != 0;
    bool surface = (m_layer_state & MATTER_LAYER_SURFACE) != 0;
    BRect affected;
    if (shadow && m_coefficients_current) {
        affected = update_shadow_band(snapped);
        if (wasFlat != m_clay_flat)
            affected = ImageBounds();
    } else if (shadow) {
        affected = compute_shadow();
    }
    if (surface) {
        BRect coefficients = compute_surface(snapped);
        affected = affected.IsValid() ? (affected | coefficients) : coefficients;
    }
    return affected;
}
