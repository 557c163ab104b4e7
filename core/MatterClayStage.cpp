// The clay stage of a Matter: the intermediate image shaded by the clay
// layers that are on (or copied) into the output, shared out in row pieces
// when the rectangle is large.

#include "Matter.h"

#include "MatterRowPieces.h"
#include "RenderWorkers.h"
#include "Shading.h"

using namespace matter_pieces;

namespace {

// The clay stage over a rectangle already clipped to the output, in row
// pieces: each piece's rows of the intermediate image are copied to the
// output and shaded there while they are in the cache (the shading routines
// work in place). Without a routine the copy is the whole stage.
struct ClayStageJob
{
    BRect (*routine)(void**, void**, const SPhRP_Parameters*, BRect);
    void** inputs;
    void** outputs;
    const SPhRP_Parameters* parameters;
    const uint32* from;
    uint32* to;
    int32 width;
    BRect rect;
};

void run_clay_stage_on(ClayStageJob* job, BRect piece)
{
    Matter::copy_pixels(job->from, job->to, job->width, piece);
    if (job->routine != nullptr)
        job->routine(job->inputs, job->outputs, job->parameters, piece);
}

void run_clay_stage_piece(int32 index, void* data)
{
    ClayStageJob* job = (ClayStageJob*)data;
    run_clay_stage_on(job, piece_of(job->rect, index));
}

} // namespace

// The clay stage: the intermediate image shaded by the clay layers that are
// on, or copied, into the output. The coefficients must be current.
BRect Matter::render_clay_stage(BRect r)
{
    void* first;
    int32 step;
    BRect clipped = m_output_descriptor.PointerAndStep(snap(r), &first, &step);
    if (!clipped.IsValid())
        return clipped;
    bool unshaded = m_clay_flat && !m_flat_clay_shaded;
    bool shadow = (m_layer_state & MATTER_LAYER_SHADOW) != 0 && !unshaded;
    bool surface = (m_layer_state & MATTER_LAYER_SURFACE) != 0 && !unshaded;
    ClayStageJob job = {nullptr,        nullptr,  nullptr, m_shading_parameters,
                        m_intermediate, m_output, m_width, clipped};
    if (shadow && surface) {
        job.routine = SPhRP_render_surface_and_shadow_rect;
        job.inputs = m_render_surface_and_shadow_inputs;
        job.outputs = m_render_surface_and_shadow_outputs;
    } else if (surface) {
        job.routine = SPhRP_render_surface_rect;
        job.inputs = m_render_surface_inputs;
        job.outputs = m_render_surface_outputs;
    } else if (shadow) {
        job.routine = SPhRP_render_shadow_rect;
        job.inputs = m_render_shadow_inputs;
        job.outputs = m_render_shadow_outputs;
    }
    if (pixel_count(clipped) < kParallelPixels)
        run_clay_stage_on(&job, clipped);
    else
        RenderWorkers::Run(piece_count(clipped), run_clay_stage_piece, &job);
    return clipped;
}
