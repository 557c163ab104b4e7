#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include <Rect.h>
#include <SupportDefs.h>

#include "IMP_Distances.h"
#include "Rubber.h"
#include "TBC2DBuffer.h"

class MatterDrawer;
class RenderLooper;
class SPhRP_Parameters;
struct illumination_t;
struct material_t;

// Layer state bits; any combination may be set.
enum
{
    // The output is the input re-sampled through the rubber; when clear the
    // output is a plain copy of the input.
    MATTER_LAYER_RUBBER = 1,
    // The clay casts shadows onto the output.
    MATTER_LAYER_SHADOW = 2,
    // The clay's surface shading is applied to the output.
    MATTER_LAYER_SURFACE = 4,
};

// The model of one deformation document: the rubber field (a displacement
// map through which the input image is re-sampled), the rubber buffer that
// rubber tools stage their work in, the clay field (a height field that is
// shaded and casts shadows), the shading work buffers and the buffer
// descriptors through which the processing routines reach them.
//
// Coordinates, all in input-image pixels, y down:
//   image   pixel centres at integers, 0..w-1 x 0..h-1
//   rubber  one cell per integer position, the image plus a border of b
//           cells on every side: -b..w+b-1 x -b..h+b-1
//   clay    grid points at the pixel corners: -0.5..w-0.5 x -0.5..h-0.5
//
// Rendering runs in two stages. The rubber stage re-samples the input
// through the rubber (or copies it, with the rubber layer off) into the
// intermediate image, which the matter owns; the clay stage shades the
// intermediate image with the clay's surface light and shadows into the
// output (or copies it, with both clay layers off). So the output always
// shows the rubber and the clay together, and a change of the clay or the
// light is shaded again without re-sampling the picture. The matter knows
// when its coefficients or its intermediate image are out of date (a new
// image, new light, a layer switched on, smoothing) and brings them up to
// date for the whole image at the next render, which still writes the
// output only inside its rectangle; a caller that writes the rubber, the
// clay or the input image directly renders the area it changed
// (RenderRubber after the rubber or the input, RenderClay after the clay).
// A matter told not to shade a flat clay (SetFlatClayShaded(false), what
// documents do) treats a clay that is flat everywhere as no clay: the clay
// stage then copies, so a picture nobody embossed shows exactly as it is
// (the default light would leave it a level darker).
//
// Ownership: the matter owns its fields, work buffers, the intermediate
// image, descriptor lists, shading parameters and render looper. The input and output images (w x h
// B_RGB32 pixels, rows of exactly w pixels) and the distance table are
// borrowed and must outlive it.
//
// Threads: the buffers have no lock of their own; the document's lock
// serialises tools, rendering and saving on one matter. Every render runs on
// the caller's thread (whole-image renders share their rows out to the
// RenderWorkers pool and return when all are done). The asynchronous path
// (RenderAsync, DrawAsync, DrawIfNeeded) may be used from any thread.
//
// A matter whose construction or SetImage failed is unusable (InitStatus()
// -1): the pointer-and-step forms return -1, the clip forms and the render
// entry points BRect(0, 0, 0, 0), and nothing is drawn.
//
// Each concern has a source file of its own, named with its group below.
class Matter
{
public:
    // Life and buffers (Matter.cpp; the re-sampling constructor in
    // MatterResampling.cpp).
    //
    // A fresh matter over the given images: identity rubber, flat clay,
    // no layers, the default illumination. A negative border or a null
    // distance table leaves it without buffers, shading parameters or render
    // looper, and SetImage then fails too.
    Matter(uint32* input, uint32* output, int32 width, int32 height, int32 border,
           IMP_Distances* distances);
    // A matter for new images of another size, re-sampled from source: the
    // rubber scaled to the new size (border faded where the source's border
    // was deformed), the clay scaled, the layers, speed flag, convolution
    // matrix, illumination and material copied. The border and distance
    // table are the source's. Nothing is rendered.
    Matter(Matter* source, uint32* input, uint32* output, int32 width, int32 height);
    // Stops the render looper (waiting for its thread), then frees the
    // owned buffers.
    ~Matter();

    // (Re)allocates every buffer for the given images; 0 or -1. flags & 1
    // sets the rubber to identity (and the intermediate image to a copy of
    // the input, the rubber stage with the rubber layer off), flags & 2 every clay height to 0;
    // without them their content is unspecified until the caller fills them. The rubber buffer
    // starts with every cell untouched (RUBBER_CELL_UNTOUCHED).
    int32 SetImage(uint32* input, uint32* output, int32 width, int32 height, uint32 flags);
    int32 InitStatus() const { return m_init_status; }

    // The fields and images. The bounds, clipping and direct access are in
    // MatterGeometry.cpp, ReleaseRubberBuffer in MatterMemory.cpp,
    // ResampleClay in MatterResampling.cpp.
    uint32* GetInputImage() const { return m_input; }
    uint32* GetOutputImage() const { return m_output; }
    int32 ImageIntegerWidth() const { return m_width; }
    int32 ImageIntegerHeight() const { return m_height; }
    BRect ImageBounds() const { return BRect(0, 0, m_width - 1, m_height - 1); }
    int32 GetBorderSize() const { return m_border; }
    int32 RubberIntegerWidth() const { return m_rubber_width; }
    int32 RubberIntegerHeight() const { return m_rubber_height; }
    BRect RubberBounds() const;
    rubber_t* GetRubber() const { return m_rubber; }
    rubber_t* GetRubberBuffer() const { return m_rubber_buffer; }
    // Gives the memory of the rubber buffer back to the system: its cells
    // are staging for one brush step and read only where that step wrote
    // them, so between strokes they need no memory (whole pages inside the
    // buffer are dropped and come back, zeroed, when written). Call it with
    // the document's lock, after a stroke.
    void ReleaseRubberBuffer();
    int32 ClayIntegerWidth() const { return m_clay_width; }
    int32 ClayIntegerHeight() const { return m_clay_height; }
    BRect ClayBounds() const;
    float* GetClay() const { return m_clay; }
    // Replaces the clay by clay, clayWidth x clayHeight points made for a
    // picture a point smaller each way, re-sampled to this matter's picture
    // as the re-sampling constructor does (heights scale with the picture).
    // The caller renders; an unusable matter or clay changes nothing.
    void ResampleClay(const float* clay, int32 clayWidth, int32 clayHeight);
    IMP_Distances* GetDistances() const { return m_distances; }
    // The rubber stage's result, w x h pixels like the output: the picture
    // as the rubber deforms it, before the clay is shaded over it.
    uint32* GetIntermediateImage() const { return m_intermediate; }

    // The freeze mask (MatterFreeze.cpp): one value per image pixel (w x h,
    // rows of w), 0 free to 255 frozen. Committing a rubber tool's staged cells scales each
    // cell's change by (1 - mask / 255), so a frozen pixel's rubber never
    // moves; the border cells are always free. A matter has no mask (null)
    // until one is asked for; without one, or with one that is 0
    // everywhere, the commit is exactly the plain copy. SetImage drops the
    // mask; the re-sampling constructor re-samples it with the rubber.
    uint8* GetFreezeMask() { return m_freeze.empty() ? nullptr : m_freeze.data(); }
    const uint8* GetFreezeMask() const { return m_freeze.empty() ? nullptr : m_freeze.data(); }
    // The mask, allocated (all 0) when there was none; null on an unusable
    // matter.
    uint8* FreezeMask();
    // Sets every value to 255 (FreezeAll), 0 (ThawAll) or 255 - value
    // (InvertFreeze). Thawing everything drops the mask.
    void FreezeAll();
    void ThawAll();
    void InvertFreeze();
    // Replaces the mask by a copy of w x h values (null drops it); false,
    // and nothing changed, on an unusable matter.
    bool SetFreezeMask(const uint8* values);
    // Replaces the mask by one of another size re-sampled to this matter's
    // (each pixel from the nearest old one); false on an unusable matter or
    // without values.
    bool ResampleFreezeMask(const uint8* values, int32 width, int32 height);

    // Clipping (MatterGeometry.cpp); each returns BRect(0, 0, 0, 0) on an
    // unusable matter, except RoundToClay, which computes without buffers.
    BRect ClipToImage(BRect r) const;
    BRect ClipToRubber(BRect r) const;
    // The clay grid points surrounding the pixels of r (pixels 3..5 give
    // grid points 2.5..5.5).
    BRect RoundToClay(BRect r) const;
    BRect ClipToClay(BRect r) const;

    // Direct access (MatterGeometry.cpp): the first cell or point of r and the number to skip
    // after the last of a row to reach the first of the next. r must lie
    // inside the field and on its grid (not checked). 0, or -1 on an
    // unusable matter.
    int32 GetRubberPointerAndStep(BRect r, rubber_t** cell, int32* step) const;
    int32 GetRubberBufferPointerAndStep(BRect r, rubber_t** cell, int32* step) const;
    int32 GetClayPointerAndStep(BRect r, float** point, int32* step) const;

    // Layers (Matter.cpp). Changing them renders nothing; the caller
    // re-renders (the next render covers the whole image when the change
    // needs it).
    uint32 LayerState() const { return m_layer_state; }
    void SetLayerState(uint32 state);
    void EnableLayer(uint32 bits) { SetLayerState(m_layer_state | bits); }
    void DisableLayer(uint32 bits) { SetLayerState(m_layer_state & ~bits); }
    bool IsRubberEnabled() const { return (m_layer_state & MATTER_LAYER_RUBBER) != 0; }
    bool IsShadowEnabled() const { return (m_layer_state & MATTER_LAYER_SHADOW) != 0; }
    bool IsSurfaceShadeingEnabled() const { return (m_layer_state & MATTER_LAYER_SURFACE) != 0; }
    bool IsClayEnabled() const
    {
        return (m_layer_state & (MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE)) != 0;
    }

    // Illumination (MatterIllumination.cpp): light sources and material of
    // the shading. A negative field, or a direction of (0, 0, 0), leaves a
    // value unchanged; either pointer may be null. With render, RenderClay
    // of the whole image follows. Both return the init status.
    int32 SetIllumination(illumination_t* illumination, material_t* material, bool render);
    int32 Illumination(illumination_t* illumination, material_t* material);

    // Synchronous rendering, on the caller's thread (MatterRendering.cpp).
    // Both stages inside r: the rubber stage (the speed flag picks the fast
    // or the full-quality renderer) and the clay stage with the clay's
    // current coefficients. Returns the rectangle rendered (r clipped to the
    // image); outside it the output is left alone.
    BRect RenderRubber(BRect r);
    // After a change of the clay inside r (or of the light): the clay's
    // coefficients inside r (the shadow always for the whole clay), then the
    // clay stage over the area they affect, from the intermediate image as
    // it is. With both clay layers off, RenderRubber of r snapped to whole
    // pixels.
    BRect RenderClay(BRect r);
    // Every stage of the whole image in full quality, whatever the speed
    // flag: the rubber, the clay's coefficients and shadow, the shading. For
    // a new document, a loaded one and an export.
    BRect RenderAll();
    // Commits the rubber buffer inside r into the rubber and re-renders those
    // pixels with the fast renderer, whatever the speed flag, then shades
    // them with the clay; returns r clipped to the image.
    BRect WriteBackAndRenderRubber(BRect r);
    // true (the default): the clay layers shade even a flat clay, lighting
    // the whole picture. false: a clay that is flat everywhere leaves the
    // picture as the rubber makes it. Copied by the re-sampling constructor;
    // the next render of an area follows it.
    bool FlatClayShaded() const { return m_flat_clay_shaded; }
    void SetFlatClayShaded(bool shaded) { m_flat_clay_shaded = shaded; }
    bool SpeedFlag() const { return m_speed_flag; }
    void SetSpeedFlag(bool fast) { m_speed_flag = fast; }
    // The drawer that shows the output (borrowed; null: none). Every write
    // of the output is made under its LockDrawing(), after the draw
    // handshake, so a draw of the shown image never sees half a render.
    void SetOutputDrawer(MatterDrawer* drawer) { m_output_drawer = drawer; }

    // Smoothing (MatterSmoothing.cpp). Smooths the whole clay in place: 0
    // the 3 x 3 average, 1 the stored matrix's centre 3 x 3, 2 the 5 x 5
    // average, 3 the stored 5 x 5 matrix (edges repeat). 0, or -1 for
    // another type or an unusable matter. Nothing is rendered.
    int32 SmoothClay(uint32 type);
    // size 3: the nine values (row-major) into the centre of the 5 x 5
    // matrix, keeping its outer ring; size 5: all 25. 0 or -1.
    int32 SetConvolutionMatrix(float* matrix, uint32 size);
    const float* ConvolutionMatrix() const { return m_convolution_matrix; }

    // Asynchronous rendering (MatterDrawHandshake.cpp): the render looper
    // renders the rectangle with RenderClay on its own thread, then marks it
    // to be drawn (DrawAsync). Requests that come while it is busy are
    // merged into one.
    void RenderAsync(BRect r);
    // Adds r to the rectangle waiting to be drawn.
    void DrawAsync(BRect r);
    // Draws through drawer while a draw is pending; returns at once when
    // none is. Never overlaps a RenderClay writing the output.
    void DrawIfNeeded(MatterDrawer* drawer);
    // Waits until the render looper has rendered every request.
    void WaitForRenderingCompletes();
    bool IsRenderingInProgress();
    // The rectangle waiting to be drawn, (0, 0, -1, -1) when none is.
    BRect PendingDrawRect();
    // The matter's render looper; null when construction stopped early.
    RenderLooper* GetRenderLooper() const { return m_render_looper; }

    // Internal (MatterCopies.cpp): copies the input to the output inside r
    // clipped to the image; returns the clipped rectangle.
    BRect copy_image_rect(BRect r);
    // Internal, for the stages: the pixels of r (inside the image, whole
    // pixels) copied between two images of the given width.
    static void copy_pixels(const uint32* from, uint32* to, int32 width, BRect r);

private:
    Matter(const Matter&) = delete;
    Matter& operator=(const Matter&) = delete;

    // Life and buffers (Matter.cpp).
    void clear_fields();
    void free_buffers();
    void allocate_buffer_arrays();
    void start_render_looper();
    // Shading parameters (MatterIllumination.cpp).
    bool create_shading_parameters();
    void destroy_shading_parameters();
    void apply_default_illumination();
    void copy_illumination(Matter* source);
    // Re-sampling from another matter (MatterResampling.cpp, MatterFreeze.cpp).
    void resample_rubber(Matter* source);
    void fade_rubber_border();
    void resample_clay(Matter* source);
    void resample_freeze(Matter* source);
    // Bringing the whole image up to date (MatterRendering.cpp).
    void catch_up_intermediate();
    void catch_up();
    // The rubber stage (MatterRubberStage.cpp).
    BRect render_rubber_rect(BRect r);
    BRect render_rubber_stage(BRect r);
    // The clay's coefficients (MatterClayCoefficients.cpp) and the shadow
    // map's banded update (MatterShadowBand.cpp).
    BRect compute_shadow();
    BRect compute_surface(BRect snapped);
    BRect compute_coefficients(BRect snapped);
    void compute_shadow_rows(int32 first, int32 end);
    BRect update_shadow_band(BRect changed);
    bool clay_is_flat();
    // The clay stage (MatterClayStage.cpp), run by shade_output under the
    // draw handshake (MatterDrawHandshake.cpp).
    BRect render_clay_stage(BRect r);
    BRect shade_output(BRect r);
    void begin_output_write();
    void end_output_write();
    // Copies (MatterCopies.cpp).
    BRect copy_rect(const uint32* from, uint32* to, BRect r);
    // Smoothing (MatterSmoothing.cpp).
    void smooth_clay_average3();
    void smooth_clay_kernel(const float* kernel, int32 size);

    uint32* m_input;
    uint32* m_output;
    // The rubber stage's result; owned.
    uint32* m_intermediate;
    int32 m_width;
    int32 m_height;
    IMP_Distances* m_distances;
    int32 m_border;
    rubber_t* m_rubber;
    rubber_t* m_rubber_buffer;
    int32 m_rubber_width;
    int32 m_rubber_height;
    int32 m_rubber_top;
    int32 m_rubber_left;
    int32 m_rubber_bottom;
    int32 m_rubber_right;
    float* m_clay;
    // The freeze mask; empty: none.
    std::vector<uint8> m_freeze;
    float* m_smoothing_ring;
    float* m_coefficients_a;
    float* m_coefficients_b;
    uint8* m_shadow_map;
    int32 m_ring_size;
    int32 m_clay_width;
    int32 m_clay_height;
    float m_clay_left;
    float m_clay_top;
    float m_clay_right;
    float m_clay_bottom;
    uint32 m_layer_state;
    float m_convolution_matrix[25];
    SPhRP_Parameters* m_shading_parameters;

    TBC2DBuffer m_clay_descriptor;
    TBC2DBuffer m_coefficients_a_descriptor;
    TBC2DBuffer m_coefficients_b_descriptor;
    TBC2DBuffer m_shadow_descriptor;
    TBC2DBuffer m_spare_descriptor;
    TBC2DBuffer m_input_descriptor;
    TBC2DBuffer m_output_descriptor;
    TBC2DBuffer m_rubber_descriptor;
    TBC2DBuffer m_rubber_buffer_descriptor;
    TBC2DBuffer m_intermediate_descriptor;
    TBC2DBuffer m_freeze_descriptor;

    // Input and output descriptor lists of each processing routine.
    void* m_shadow_coefficients_inputs[1];
    void* m_shadow_coefficients_outputs[1];
    void* m_surface_coefficients_inputs[1];
    void* m_surface_coefficients_outputs[2];
    void* m_render_shadow_inputs[2];
    void* m_render_shadow_outputs[1];
    void* m_render_surface_inputs[3];
    void* m_render_surface_outputs[1];
    void* m_render_surface_and_shadow_inputs[4];
    void* m_render_surface_and_shadow_outputs[1];
    void* m_render_rubber_inputs[2];
    void* m_render_rubber_outputs[1];
    void* m_write_back_inputs[4];
    void* m_write_back_outputs[1];

    int32 m_init_status;
    bool m_speed_flag;
    // False until the intermediate image holds the rubber stage of the whole
    // image as the layers are now.
    bool m_intermediate_current;
    // False until the coefficients and the shadow map are those of the
    // whole clay under the current light.
    bool m_coefficients_current;
    // Every clay height was 0 when the coefficients were last computed.
    bool m_clay_flat;
    // A clay point found not 0 at the last look (its index): while it stays
    // so the clay is not flat, without a look at the rest.
    size_t m_clay_witness = 0;
    // The map rows a banded shadow update tracks again, as they were before.
    std::vector<uint8> m_shadow_band;
    bool m_flat_clay_shaded;
    RenderLooper* m_render_looper;
    MatterDrawer* m_output_drawer;

    // The draw handshake. The flags and the pending rectangle are changed
    // under m_handshake_lock; each side polls the other's flag.
    std::mutex m_handshake_lock;
    bool m_drawing_loop_active;
    bool m_draw_pending;
    BRect m_pending_draw_rect;
    bool m_rendering_in_progress;
    bool m_drawing_in_progress;
};
