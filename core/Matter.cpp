// A Matter's life: construction, the buffers for its images, and the layers.
// Its other concerns each have a file of their own (see Matter.h).

#include "Matter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <Message.h>
#include <OS.h>

#include "RenderLooper.h"

namespace {

// The shadow map's side: the clay diagonal plus 5. 64 bits wide, because the
// diagonal of the largest 32-bit sizes does not fit 32 bits; the caller
// checks it.
int64 ring_size_for(int32 width, int32 height)
{
    // The sides become doubles before 1 is added, so a width at the 32-bit limit cannot wrap. An
    // image of 640 x 480 gives sqrt(641 * 641 + 481 * 481), about 801.4, which is cut to 801 and
    // returned as 806.
    double w = (double)width + 1;
    double h = (double)height + 1;
    return (int64)std::sqrt(w * w + h * h) + 5;
}

// Returns null for a count of zero or less, for one whose byte size would not fit size_t, and when
// memory runs out, so callers need only one null test. Numeric elements come back uninitialised.
template <typename T> T* allocate(int64 count)
{
    if (count <= 0 || (uint64)count > SIZE_MAX / sizeof(T))
        return nullptr;
    return new (std::nothrow) T[(size_t)count];
}

} // namespace

// Every early way out leaves the fields in the state clear_fields set, so the destructor can run
// on it. Failure is not thrown but shows as InitStatus() -1.
Matter::Matter(uint32* input, uint32* output, int32 width, int32 height, int32 border,
               IMP_Distances* distances)
{
    clear_fields();
    if (border < 0 || distances == nullptr)
        return;

    m_distances = distances;
    m_border = border;
    // Needed only once per matter: the lists hold the addresses of descriptor members, and
    // SetImage assigns new values to those members in place.
    allocate_buffer_arrays();
    if (create_shading_parameters()) {
        // Flags 3 ask for both the identity rubber and the flat clay. The result is not looked at
        // here because SetImage records it in m_init_status.
        SetImage(input, output, width, height, 3);
        apply_default_illumination();
    }
    start_render_looper();
}

Matter::~Matter()
{
    // The looper exists whenever construction got past its checks, even
    // when SetImage failed; its thread must end before the buffers go.
    if (m_render_looper != nullptr) {
        // The thread id is read before the quit message is posted, because a looper deletes itself
        // when it quits and the pointer may be dead right after. That is also why it is not
        // deleted here.
        thread_id thread = m_render_looper->Thread();
        // Waiting without a delivered quit message could block forever, as nothing else here asks
        // the thread to end.
        if (m_render_looper->PostMessage(B_QUIT_REQUESTED) == B_OK && thread >= 0) {
            status_t result;
            wait_for_thread(thread, &result);
        }
        m_render_looper = nullptr;
    }
    free_buffers();
    destroy_shading_parameters();
}

// Gives every raw pointer a null and the status a -1 before anything can fail, since free_buffers
// and the destructor act on these values.
void Matter::clear_fields()
{
    m_input = nullptr;
    m_output = nullptr;
    m_intermediate = nullptr;
    m_width = 0;
    m_height = 0;
    m_distances = nullptr;
    // A negative border marks a matter that was never set up; SetImage refuses to work on it.
    m_border = -1;
    m_rubber = nullptr;
    m_rubber_buffer = nullptr;
    m_rubber_width = 0;
    m_rubber_height = 0;
    m_rubber_top = 0;
    m_rubber_left = 0;
    // An end before the start makes an empty range: a loop from top 0 to bottom -1 visits no cell.
    // The right edge and the clay's edges follow the same rule.
    m_rubber_bottom = -1;
    m_rubber_right = -1;
    m_clay = nullptr;
    m_smoothing_ring = nullptr;
    m_coefficients_a = nullptr;
    m_coefficients_b = nullptr;
    m_shadow_map = nullptr;
    m_ring_size = 0;
    m_clay_width = 0;
    m_clay_height = 0;
    m_clay_left = 0;
    m_clay_top = 0;
    m_clay_right = -1;
    m_clay_bottom = -1;
    m_layer_state = 0;
    // Index 12 is row 2, column 2 of the 5 x 5 matrix, its centre, so the starting matrix leaves
    // heights as they are.
    for (int32 i = 0; i < 25; i++)
        m_convolution_matrix[i] = i == 12 ? 1.0f : 0.0f;
    m_shading_parameters = nullptr;
    m_init_status = -1;
    m_speed_flag = false;
    m_intermediate_current = false;
    m_coefficients_current = false;
    m_clay_flat = true;
    m_flat_clay_shaded = true;
    m_render_looper = nullptr;
    m_output_drawer = nullptr;
    m_drawing_loop_active = false;
    m_draw_pending = false;
    m_pending_draw_rect = BRect(0, 0, -1, -1);
    m_rendering_in_progress = false;
    m_drawing_in_progress = false;
}

// Wires each routine's inputs and outputs to descriptor members. The order within a list is the
// order its routine reads them in, so entries cannot be swapped on their own.
void Matter::allocate_buffer_arrays()
{
    m_shadow_coefficients_inputs[0] = &m_clay_descriptor;
    m_shadow_coefficients_outputs[0] = &m_shadow_descriptor;

    m_surface_coefficients_inputs[0] = &m_clay_descriptor;
    m_surface_coefficients_outputs[0] = &m_coefficients_a_descriptor;
    m_surface_coefficients_outputs[1] = &m_coefficients_b_descriptor;

    m_render_shadow_inputs[0] = &m_shadow_descriptor;
    m_render_shadow_inputs[1] = &m_intermediate_descriptor;
    m_render_shadow_outputs[0] = &m_output_descriptor;

    m_render_surface_inputs[0] = &m_coefficients_a_descriptor;
    m_render_surface_inputs[1] = &m_coefficients_b_descriptor;
    m_render_surface_inputs[2] = &m_intermediate_descriptor;
    m_render_surface_outputs[0] = &m_output_descriptor;

    m_render_surface_and_shadow_inputs[0] = &m_coefficients_a_descriptor;
    m_render_surface_and_shadow_inputs[1] = &m_coefficients_b_descriptor;
    m_render_surface_and_shadow_inputs[2] = &m_shadow_descriptor;
    m_render_surface_and_shadow_inputs[3] = &m_intermediate_descriptor;
    m_render_surface_and_shadow_outputs[0] = &m_output_descriptor;

    m_render_rubber_inputs[0] = &m_rubber_descriptor;
    m_render_rubber_inputs[1] = &m_input_descriptor;
    m_render_rubber_outputs[0] = &m_intermediate_descriptor;

    // The write-back is the one list here that takes the freeze descriptor and the staged cells.
    // Like the rubber renderer it writes the intermediate image, not the output.
    m_write_back_inputs[0] = &m_rubber_descriptor;
    m_write_back_inputs[1] = &m_rubber_buffer_descriptor;
    m_write_back_inputs[2] = &m_input_descriptor;
    m_write_back_inputs[3] = &m_freeze_descriptor;
    m_write_back_outputs[0] = &m_intermediate_descriptor;
}

// The handshake flags are reset before the looper exists, so its thread cannot meet old values.
void Matter::start_render_looper()
{
    m_drawing_loop_active = false;
    m_draw_pending = false;
    m_rendering_in_progress = false;
    m_drawing_in_progress = false;
    m_render_looper = new RenderLooper(this);
}

// Setting the pointers to null makes a second call harmless, as happens when SetImage fails and
// the destructor follows. The input, output and distance table are borrowed and stay untouched.
void Matter::free_buffers()
{
    delete[] m_rubber;
    delete[] m_rubber_buffer;
    delete[] m_clay;
    delete[] m_smoothing_ring;
    delete[] m_shadow_map;
    delete[] m_coefficients_a;
    delete[] m_coefficients_b;
    delete[] m_intermediate;
    m_rubber = nullptr;
    m_rubber_buffer = nullptr;
    m_clay = nullptr;
    m_smoothing_ring = nullptr;
    m_shadow_map = nullptr;
    m_coefficients_a = nullptr;
    m_coefficients_b = nullptr;
    m_intermediate = nullptr;
}

// The old buffers go before the new arguments are checked, so a refused call leaves a formerly
// usable matter unusable; it does not fall back to the previous image.
int32 Matter::SetImage(uint32* input, uint32* output, int32 width, int32 height, uint32 flags)
{
    if (m_init_status == 0) {
        free_buffers();
        m_init_status = -1;
    }
    // A matter whose construction stopped has no border to build on.
    if (m_border < 0 || m_distances == nullptr)
        return -1;
    if (input == nullptr || output == nullptr || width <= 0 || height <= 0)
        return -1;

    int64 rubberWidth = (int64)width + 2 * (int64)m_border;
    int64 rubberHeight = (int64)height + 2 * (int64)m_border;
    int64 cells = rubberWidth * rubberHeight;
    int64 points = ((int64)width + 1) * ((int64)height + 1);
    // The side is at least 7, so the division in the check below never divides by zero. Dividing
    // instead of squaring lets sides up to 46340 pass, whose square still fits 32 bits.
    int64 ringSize = ring_size_for(width, height);
    // The descriptors address elements with 32-bit offsets.
    if (cells > INT32_MAX || points > INT32_MAX || ringSize > INT32_MAX / ringSize)
        return -1;

    m_input = input;
    m_output = output;
    m_width = width;
    m_height = height;
    m_rubber_width = (int32)rubberWidth;
    m_rubber_height = (int32)rubberHeight;
    m_ring_size = (int32)ringSize;
    m_clay_width = width + 1;
    m_clay_height = height + 1;

    m_rubber = allocate<rubber_t>(cells);
    m_rubber_buffer = allocate<rubber_t>(cells);
    m_clay = allocate<float>(points);
    m_smoothing_ring = allocate<float>(8 * ((int64)width + 3));
    m_shadow_map = allocate<uint8>(ringSize * ringSize);
    m_coefficients_a = allocate<float>((int64)width * height);
    m_coefficients_b = allocate<float>((int64)width * height);
    m_intermediate = allocate<uint32>((int64)width * height);
    // All eight allocations are tried first and tested together; free_buffers copes with any mix
    // of null and allocated pointers.
    if (m_rubber == nullptr || m_rubber_buffer == nullptr || m_clay == nullptr ||
        m_smoothing_ring == nullptr || m_shadow_map == nullptr || m_coefficients_a == nullptr ||
        m_coefficients_b == nullptr || m_intermediate == nullptr) {
        free_buffers();
        return -1;
    }

    m_init_status = 0;
    m_intermediate_current = false;
    m_coefficients_current = false;
    // Clay points sit on pixel corners: a width of 4 spans -0.5 to 3.5, which is five points and
    // matches m_clay_width.
    m_clay_left = -0.5f;
    m_clay_top = -0.5f;
    m_clay_right = width - 0.5f;
    m_clay_bottom = height - 0.5f;
    // Both ends are inclusive. With a border of 16 and a width of 640, x runs from -16 to 655,
    // which is 672 cells, the same as m_rubber_width.
    m_rubber_top = -m_border;
    m_rubber_left = -m_border;
    m_rubber_bottom = m_border + height - 1;
    m_rubber_right = m_border + width - 1;

    if (flags & 1) {
        // Identity means that each cell holds its own position: the cell for (3, 5) stores 3 and
        // 5. The walk is row by row from the top left border cell, so the pointer needs no index.
        rubber_t* cell = m_rubber;
        for (int32 y = m_rubber_top; y <= m_rubber_bottom; y++) {
            for (int32 x = m_rubber_left; x <= m_rubber_right; x++) {
                cell->x = (float)x;
                cell->y = (float)y;
                cell++;
            }
        }
    }
    if (flags & 2)
        std::fill(m_clay, m_clay + points, 0.0f);
    // With the rubber layer off (as a fresh matter starts), the rubber
    // stage's picture is the input.
    if (flags & 1) {
        // One copy for the whole picture works because rows are exactly width pixels long, without
        // padding.
        std::memcpy(m_intermediate, m_input, (size_t)width * height * sizeof(uint32));
        m_intermediate_current = true;
    }

    // Nothing is staged yet: a write-back before any tool ran changes nothing.
    std::fill(m_rubber_buffer, m_rubber_buffer + cells,
              rubber_t{RUBBER_CELL_UNTOUCHED, RUBBER_CELL_UNTOUCHED});
    std::memset(m_shadow_map, 255, (size_t)(ringSize * ringSize));
    std::fill(m_coefficients_a, m_coefficients_a + (int64)width * height, 0.0f);
    std::fill(m_coefficients_b, m_coefficients_b + (int64)width * height, 0.0f);

    // A BRect includes its right and bottom edges, hence the - 1.
    BRect image(0, 0, width - 1, height - 1);
    // The descriptors must be renewed with every allocation, or the lists would lead to freed
    // memory. The first argument follows the element size: 4 for float and pixel, 1 for a shadow
    // byte, 8 for a rubber cell.
    m_clay_descriptor = TBC2DBuffer(4, ClayBounds(), m_clay);
    m_coefficients_a_descriptor = TBC2DBuffer(4, image, m_coefficients_a);
    m_coefficients_b_descriptor = TBC2DBuffer(4, image, m_coefficients_b);
    m_shadow_descriptor = TBC2DBuffer(1, BRect(0, 0, 0, 0), m_shadow_map);
    m_spare_descriptor = TBC2DBuffer();
    m_input_descriptor = TBC2DBuffer(4, image, m_input);
    m_output_descriptor = TBC2DBuffer(4, image, m_output);
    m_rubber_descriptor = TBC2DBuffer(8, RubberBounds(), m_rubber);
    m_rubber_buffer_descriptor = TBC2DBuffer(8, RubberBounds(), m_rubber_buffer);
    m_intermediate_descriptor = TBC2DBuffer(4, image, m_intermediate);
    return 0;
}

void Matter::SetLayerState(uint32 state)
{
    // Only bits that differ are set, so passing the present state again makes nothing stale.
    // Switching the rubber layer either way does, as the stage then makes a different picture.
    uint32 changed = state ^ m_layer_state;
    // Neither stage has run with the new layers.
    if (changed & MATTER_LAYER_RUBBER)
        m_intermediate_current = false;
    // Masking with the new state keeps only layers just switched on. Going from 2 to 6 leaves bit
    // 4 and marks the coefficients stale; going from 6 to 2 leaves 0, and they are kept.
    if (changed & state & (MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE))
        m_coefficients_current = false;
    m_layer_state = state;
}
