// Render scheduling of a Matter: the synchronous entry points, the shading
// set-up, clay smoothing and the asynchronous render and draw path.

#include "Matter.h"

#include <algorithm>
#include <cmath>

#include <OS.h>
#include <StopWatch.h>

#include "MatterDrawer.h"
#include "RenderLooper.h"
#include "RenderWorkers.h"
#include "RubberKernels.h"
#include "RubberRenderers.h"
#include "Shading.h"

namespace {

// Below this many pixels a render stays on the caller's thread: a brush
// step is cheaper than waking the pool.
const int64 kParallelPixels = 1 << 18;
// Rows per piece of a shared render; small enough to balance the threads.
const int32 kRowsPerPiece = 16;

BRect snap(BRect r)
{
    return BRect(std::floor(r.left), std::floor(r.top), std::ceil(r.right), std::ceil(r.bottom));
}

int64 pixel_count(BRect r)
{
    if (!r.IsValid())
        return 0;
    return ((int64)(r.right - r.left) + 1) * ((int64)(r.bottom - r.top) + 1);
}

int32 piece_count(BRect r)
{
    int32 rows = (int32)(r.bottom - r.top) + 1;
    return (rows + kRowsPerPiece - 1) / kRowsPerPiece;
}

BRect piece_of(BRect r, int32 index)
{
    float top = r.top + (float)index * kRowsPerPiece;
    float bottom = std::min(r.bottom, top + (kRowsPerPiece - 1));
    return BRect(r.left, top, r.right, bottom);
}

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

// The same for the row-band forms of the shading routines.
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

bool Matter::create_shading_parameters()
{
    m_shading_parameters = new SPhRP_Parameters();
    return m_shading_parameters != nullptr;
}

void Matter::destroy_shading_parameters()
{
    delete m_shading_parameters;
    m_shading_parameters = nullptr;
}

// The matter's own lighting, replacing the parameters' construction
// defaults: light from (1, 0, -0.5) (normalised) at 1.118, ambient 0.5,
// hardness 0.8, shadow intensity 0.4; k_a 1, k_d 1, k_s 0.5, exponent 50.
void Matter::apply_default_illumination()
{
    illumination_t illumination = {1.0f, 0.0f, -0.5f, 1.118f, 1.118f, 1.118f,
                                   0.5f, 0.5f, 0.5f,  0.8f,   0.4f};
    material_t material = {1.0f, 1.0f, 0.5f, 50};
    SetIllumination(&illumination, &material, false);
}

void Matter::copy_illumination(Matter* source)
{
    illumination_t illumination;
    material_t material;
    source->Illumination(&illumination, &material);
    SetIllumination(&illumination, &material, false);
}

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

// The clay stage inside r while no draw reads the output: after the
// handshake with DrawIfNeeded (which takes the drawing lock only once it
// has marked its draw), under the drawing lock that the shown image's own
// draws hold.
BRect Matter::shade_output(BRect r)
{
    begin_output_write();
    MatterDrawer* drawer = m_output_drawer;
    const bool locked = drawer != nullptr && drawer->LockDrawing();
    BRect rendered = render_clay_stage(r);
    if (locked)
        drawer->UnlockDrawing();
    end_output_write();
    return rendered;
}

// Waits until no draw reads the output, then marks it being written.
void Matter::begin_output_write()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_handshake_lock);
            if (!m_drawing_in_progress) {
                m_rendering_in_progress = true;
                return;
            }
        }
        snooze(1000);
    }
}

void Matter::end_output_write()
{
    std::lock_guard<std::mutex> lock(m_handshake_lock);
    m_rendering_in_progress = false;
}

// Brings what is out of date up to date for the whole image, at the speed
// the flag asks for: the intermediate image and the clay's coefficients. The
// output is left to the caller's rectangle.
void Matter::catch_up_intermediate()
{
    if (m_intermediate_current)
        return;
    render_rubber_stage(ImageBounds());
    m_intermediate_current = true;
}

void Matter::catch_up()
{
    catch_up_intermediate();
    if (IsClayEnabled() && !m_coefficients_current) {
        m_shading_parameters->rectangle = ImageBounds();
        compute_coefficients(ImageBounds());
        m_coefficients_current = true;
    }
}

BRect Matter::RenderRubber(BRect r)
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    catch_up();
    BRect done = render_rubber_stage(r);
    shade_output(done);
    return done;
}

BRect Matter::WriteBackAndRenderRubber(BRect r)
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    catch_up();
    BRect done = m_freeze.empty()
                     ? IMP_write_back_and_render(m_write_back_inputs, m_write_back_outputs, &r)
                     : IMP_write_back_frozen_and_render(m_write_back_inputs,
                                                        m_write_back_outputs, &r);
    shade_output(done);
    return done;
}

BRect Matter::RenderClay(BRect r)
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    BRect snapped = snap(r);
    m_shading_parameters->rectangle = snapped;
    if (!IsClayEnabled())
        return RenderRubber(snapped);

    catch_up_intermediate();
    // Surface coefficients of another clay or light are stale everywhere
    // (the shadow map is always made whole); the output still changes only
    // where the request affects it.
    if (!m_coefficients_current && IsSurfaceShadeingEnabled())
        compute_surface(ImageBounds());
    BRect affected = compute_coefficients(snapped);
    m_coefficients_current = true;
    m_shading_parameters->rectangle = affected;
    return shade_output(affected);
}

BRect Matter::RenderAll()
{
    if (m_init_status != 0)
        return BRect(0, 0, 0, 0);
    bool fast = m_speed_flag;
    m_speed_flag = false;
    m_intermediate_current = false;
    m_coefficients_current = false;
    catch_up();
    m_shading_parameters->rectangle = ImageBounds();
    BRect rendered = shade_output(ImageBounds());
    m_speed_flag = fast;
    return rendered;
}

int32 Matter::SmoothClay(uint32 type)
{
    if (m_init_status != 0)
        return -1;
    if (type <= 3)
        m_coefficients_current = false;
    switch (type) {
    case 0:
        smooth_clay_average3();
        return 0;
    case 1: {
        float kernel[9];
        for (int32 j = 0; j < 3; j++)
            for (int32 i = 0; i < 3; i++)
                kernel[j * 3 + i] = m_convolution_matrix[(j + 1) * 5 + (i + 1)];
        smooth_clay_kernel(kernel, 3);
        return 0;
    }
    case 2: {
        float kernel[25];
        std::fill(kernel, kernel + 25, 1.0f / 25.0f);
        smooth_clay_kernel(kernel, 5);
        return 0;
    }
    case 3:
        smooth_clay_kernel(m_convolution_matrix, 5);
        return 0;
    default:
        return -1;
    }
}

// The 3 x 3 average in place, through four ring rows of W + 2 values (the
// clay row with its first and last value repeated): the ring keeps the
// original rows above and below the row being written. Each point becomes
// the sum of its 3 x 3 ring values, row by row from the top, times 1/9.
void Matter::smooth_clay_average3()
{
    const int32 W = m_clay_width;
    const int32 H = m_clay_height;
    const int32 length = W + 2;
    auto ring = [this, length](int32 slot) {
        return m_smoothing_ring + (intptr_t)(slot & 3) * length;
    };
    auto load = [this, W](float* row, int32 j) {
        const float* clay = m_clay + (intptr_t)j * W;
        row[0] = clay[0];
        std::copy(clay, clay + W, row + 1);
        row[W + 1] = clay[W - 1];
    };
    // Slot j + 1 holds clay row j; slot 0 repeats row 0 above the top edge.
    load(ring(0), 0);
    std::copy(ring(0), ring(0) + length, ring(1));
    const float ninth = 1.0f / 9.0f;
    for (int32 k = 0; k < H; k++) {
        if (k + 1 < H)
            load(ring(k + 2), k + 1);
        else
            std::copy(ring(k + 1), ring(k + 1) + length, ring(k + 2));
        const float* above = ring(k);
        const float* middle = ring(k + 1);
        const float* below = ring(k + 2);
        float* out = m_clay + (intptr_t)k * W;
        for (int32 i = 0; i < W; i++) {
            float sum = above[i] + above[i + 1] + above[i + 2] + middle[i] + middle[i + 1] +
                        middle[i + 2] + below[i] + below[i + 1] + below[i + 2];
            out[i] = sum * ninth;
        }
    }
}

// A size x size kernel (row-major, centre on the point; rows above first)
// in place, edges repeated. The ring keeps the original rows: slot j & 7
// holds clay row j, loaded just before the row two above it is written.
void Matter::smooth_clay_kernel(const float* kernel, int32 size)
{
    const int32 W = m_clay_width;
    const int32 H = m_clay_height;
    const int32 half = size / 2;
    const int32 length = W + 2;
    auto ring = [this, length](int32 j) { return m_smoothing_ring + (intptr_t)(j & 7) * length; };
    int32 loaded = 0;
    for (int32 k = 0; k < H; k++) {
        for (; loaded < H && loaded <= k + half; loaded++)
            std::copy(m_clay + (intptr_t)loaded * W, m_clay + (intptr_t)(loaded + 1) * W,
                      ring(loaded));
        float* out = m_clay + (intptr_t)k * W;
        for (int32 i = 0; i < W; i++) {
            float sum = 0.0f;
            for (int32 dj = -half; dj <= half; dj++) {
                const float* row = ring(std::clamp(k + dj, 0, H - 1));
                for (int32 di = -half; di <= half; di++)
                    sum += kernel[(dj + half) * size + (di + half)] *
                           row[std::clamp(i + di, 0, W - 1)];
            }
            out[i] = sum;
        }
    }
}

int32 Matter::SetConvolutionMatrix(float* matrix, uint32 size)
{
    if (m_init_status != 0 || matrix == nullptr)
        return -1;
    if (size == 3) {
        for (int32 j = 0; j < 3; j++)
            for (int32 i = 0; i < 3; i++)
                m_convolution_matrix[(j + 1) * 5 + (i + 1)] = matrix[j * 3 + i];
        return 0;
    }
    if (size == 5) {
        std::copy(matrix, matrix + 25, m_convolution_matrix);
        return 0;
    }
    return -1;
}

void Matter::RenderAsync(BRect r)
{
    if (m_render_looper != nullptr)
        m_render_looper->RenderAsync(r);
}

void Matter::DrawAsync(BRect r)
{
    std::lock_guard<std::mutex> lock(m_handshake_lock);
    m_pending_draw_rect = m_draw_pending ? (m_pending_draw_rect | r) : r;
    m_draw_pending = true;
}

BRect Matter::PendingDrawRect()
{
    std::lock_guard<std::mutex> lock(m_handshake_lock);
    return m_draw_pending ? m_pending_draw_rect : BRect(0, 0, -1, -1);
}

void Matter::DrawIfNeeded(MatterDrawer* drawer)
{
    if (drawer == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(m_handshake_lock);
        // A loop already running picks up whatever is pending.
        if (!m_draw_pending || m_drawing_loop_active)
            return;
        m_drawing_loop_active = true;
    }
    for (;;) {
        BRect rect;
        {
            std::lock_guard<std::mutex> lock(m_handshake_lock);
            rect = m_pending_draw_rect;
            m_pending_draw_rect = BRect(0, 0, -1, -1);
            m_draw_pending = false;
        }
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_handshake_lock);
                if (!m_rendering_in_progress) {
                    m_drawing_in_progress = true;
                    break;
                }
            }
            snooze(1000);
        }
        if (drawer->LockDrawing()) {
            drawer->DrawMatter(rect);
            drawer->UnlockDrawing();
        }
        std::lock_guard<std::mutex> lock(m_handshake_lock);
        m_drawing_in_progress = false;
        if (!m_draw_pending) {
            m_drawing_loop_active = false;
            return;
        }
    }
}

void Matter::WaitForRenderingCompletes()
{
    if (m_render_looper != nullptr)
        m_render_looper->WaitForRenderingCompletes();
}

bool Matter::IsRenderingInProgress()
{
    return m_render_looper != nullptr && m_render_looper->IsRenderingInProgress();
}
