// The rubber stage of a Matter: the input re-sampled through the rubber
// (or copied, with the rubber layer off) into the intermediate image, shared
// out in row pieces when the rectangle is large.

#include "Matter.h"

#include <StopWatch.h>

#include "MatterRowPieces.h"
#include "RenderWorkers.h"
#include "RubberKernels.h"
#include "RubberRenderers.h"

using namespace matter_pieces;

namespace {

// A rubber renderer over a rectangle already clipped to the output, in row
// pieces on the worker pool.
struct RubberJob
{
    BRect (*routine)(void**, void**, void*);
    void** inputs;
    void** outputs;
    BRect rect;
};

void run_rubber_piece(int32 index, void* data)
{
    RubberJob* job = (RubberJob*)data;
    BRect piece = piece_of(job->rect, index);
    job->routine(job->inputs, job->outputs, &piece);
}

} // namespace

// The renderer the speed flag picks, inside r.
BRect Matter::render_rubber_rect(BRect r)
{
    void* first;
    int32 step;
    BRect clipped = m_intermediate_descriptor.PointerAndStep(r, &first, &step);
    bool shared = pixel_count(clipped) >= kParallelPixels;
    if (m_speed_flag) {
        if (!shared)
            return IMP_render_lq(m_render_rubber_inputs, m_render_rubber_outputs, &r);
        // One timing line for the whole render, as for one call.
        RubberJob job = {rubber::render_lq, m_render_rubber_inputs, m_render_rubber_outputs,
                         clipped};
        if (!IMP_render_timing()) {
            RenderWorkers::Run(piece_count(clipped), run_rubber_piece, &job);
            return clipped;
        }
        BStopWatch watch("RenderRuber lq no mmx", false);
        RenderWorkers::Run(piece_count(clipped), run_rubber_piece, &job);
        return clipped;
    }
    if (!shared)
        return IMP_render_hq_3x3_subpixel_was(m_render_rubber_inputs, m_render_rubber_outputs, &r);
    RubberJob job = {IMP_render_hq_3x3_subpixel_was, m_render_rubber_inputs,
                     m_render_rubber_outputs, clipped};
    RenderWorkers::Run(piece_count(clipped), run_rubber_piece, &job);
    return clipped;
}

// The rubber stage: the input through the rubber, or a plain copy of it,
// into the intermediate image.
BRect Matter::render_rubber_stage(BRect r)
{
    if (m_layer_state & MATTER_LAYER_RUBBER)
        return render_rubber_rect(r);
    return copy_rect(m_input, m_intermediate, r);
}
