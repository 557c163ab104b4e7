// Megapixels per second of the rubber renderers on one thread, on square
// images of 512 to 8192 pixels a side (the benchmark's argument) with a
// smooth, non-identity rubber (a gentle swirl and ripple), beside OpenCV's
// cv::remap (bilinear, one thread) when OpenCV is found, and beside a naive
// 25-tap loop (the yardstick of the offered sub-pixel renderers). The
// nanoseconds per pixel show how the cost grows once the buffers leave the
// caches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sys/mman.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <random>
#include <vector>

#include "RubberKernels.h"
#include "RubberRenderers.h"
#include "TBC2DBuffer.h"

#ifdef TOVO_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Cells of rubber kept beyond the image on each side. Renderers interpolate between neighbouring
// cells, so the pixels at the image's edge need cells outside it.
const int32 kBorder = 200;

// Large buffers on huge pages where the system offers them (TOVO_BENCH_HUGE=1).
template <typename T> struct HugeAllocator
{
    typedef T value_type;
    HugeAllocator() = default;
    // Containers may rebind an allocator to another element type, which takes this conversion;
    // there is no state to carry over.
    template <typename U> HugeAllocator(const HugeAllocator<U>&) {}
    T* allocate(size_t n)
    {
        // Rounds up to whole 2 MiB blocks, since aligned_alloc wants a size that is a multiple of
        // the alignment. A 512 x 512 picture of 1048576 bytes takes 2097152.
        size_t bytes = (n * sizeof(T) + (2 << 20) - 1) & ~(size_t)((2 << 20) - 1);
        void* p = std::aligned_alloc(2 << 20, bytes);
        // Only the presence of the variable counts, so even TOVO_BENCH_HUGE=0 turns this on. The
        // advice is given before the vector first writes to the memory, while the pages are still
        // to be faulted in.
        if (std::getenv("TOVO_BENCH_HUGE"))
            madvise(p, bytes, MADV_HUGEPAGE);
        return (T*)p;
    }
    void deallocate(T* p, size_t) { std::free(p); }
    bool operator==(const HugeAllocator&) const { return true; }
};
template <typename T> using Buffer = std::vector<T, HugeAllocator<T>>;

struct Scene
{
    // Builds the picture, the rubber and the descriptors once, outside any timed loop. The output
    // takes its size from the input, so the input has to be declared before it.
    Scene(int32 side, int32 border)
        : side(side), border(border), input((size_t)side * side), output(input.size()),
          rubber((size_t)(side + 2 * border) * (side + 2 * border))
    {
        std::mt19937 random(1);
        for (uint32& pixel : input)
            pixel = random();
        int32 row = side + 2 * border;
        float centre = side / 2.0f;
        // The same deformation at every size: the swirl's reach grows with
        // the picture (300 pixels at 1024).
        float reach = 300.0f * side / 1024.0f;
        for (int32 y = -border; y < side + border; y++) {
            for (int32 x = -border; x < side + border; x++) {
                float dx = x - centre;
                float dy = y - centre;
                // The rotation is 0.3 radians at the centre and fades with distance: at one reach,
                // 150 pixels for a side of 512, it is about 0.18.
                float angle = 0.3f * std::exp(-(dx * dx + dy * dy) / (2.0f * reach * reach));
                float c = std::cos(angle);
                float s = std::sin(angle);
                // Coordinates start at -border, so both are shifted to index from zero. With a
                // side of 512 a row has 912 cells, and pixel (0, 0) sits at 200 * 912 + 200 =
                // 182600.
                rubber_t& cell = rubber[(size_t)(y + border) * row + (x + border)];
                // A cell holds an absolute source position, not an offset. It can lie outside the
                // picture, so whoever reads it has to bound it.
                cell.x = centre + c * dx - s * dy + 2.5f * std::sin(y / 23.0f);
                cell.y = centre + s * dx + c * dy + 2.5f * std::sin(x / 31.0f);
            }
        }
        BRect image(0, 0, side - 1, side - 1);
        // The descriptors point into the vectors above, which must therefore keep their storage
        // for the life of the scene. The rubber's bounds begin at -border, so its coordinates line
        // up with those of the image.
        rubberDescriptor = TBC2DBuffer(
            8, BRect(-border, -border, side + border - 1, side + border - 1), rubber.data());
        inputDescriptor = TBC2DBuffer(4, image, input.data());
        outputDescriptor = TBC2DBuffer(4, image, output.data());
        // The renderers expect the rubber first and the picture second. These pointers lead to the
        // scene's own members, so a scene must not be copied or moved; scene() keeps it on the
        // heap.
        inputs[0] = &rubberDescriptor;
        inputs[1] = &inputDescriptor;
        outputs[0] = &outputDescriptor;
    }

    int32 side;
    int32 border;
    Buffer<uint32> input;
    Buffer<uint32> output;
    Buffer<rubber_t> rubber;
    TBC2DBuffer rubberDescriptor;
    TBC2DBuffer inputDescriptor;
    TBC2DBuffer outputDescriptor;
    void* inputs[2];
    void* outputs[1];
};

// One scene at a time: the 8192 one holds about 1.1 GB.
Scene& scene(int32 side)
{
    static std::unique_ptr<Scene> s_scene;
    if (!s_scene || s_scene->side != side) {
        // Frees the old scene first. Assigning the new one directly would keep both in memory
        // while it is being built.
        s_scene.reset();
        s_scene = std::make_unique<Scene>(side, kBorder);
    }
    return *s_scene;
}

// Has to run after the timed loop, when state.iterations() is final. The second counter is
// gigapixels per second inverted, which is nanoseconds per pixel: 1024 x 1024 in 10 ms gives about
// 105 MP/s and 9.5 ns/px.
void report(benchmark::State& state, int32 side)
{
    double pixels = (double)side * side;
    state.counters["MP/s"] =
        benchmark::Counter(pixels * state.iterations() / 1e6, benchmark::Counter::kIsRate);
    state.counters["ns/px"] = benchmark::Counter(pixels * state.iterations() / 1e9,
                                                 benchmark::Counter::kIsRate |
                                                     benchmark::Counter::kInvert);
}

// Times any function with the renderers' signature on the whole picture. The scene is fetched
// before the loop so that building it is not measured, and the rectangle travels as the untyped
// parameter.
void run_renderer(benchmark::State& state, BRect (*renderer)(void**, void**, void*))
{
    IMP_set_render_timing(false);
    Scene& s = scene((int32)state.range(0));
    BRect r(0, 0, s.side - 1, s.side - 1);
    for (auto _ : state) {
        renderer(s.inputs, s.outputs, &r);
        benchmark::DoNotOptimize(s.output.data());
        benchmark::ClobberMemory();
    }
    report(state, s.side);
}

void BM_render_lq(benchmark::State& state)
{
    run_renderer(state, IMP_render_lq);
}
void BM_render_lq_reference(benchmark::State& state)
{
    run_renderer(state, rubber::render_lq_reference);
}
void BM_render_hq_3x3_subpixel_was(benchmark::State& state)
{
    run_renderer(state, IMP_render_hq_3x3_subpixel_was);
}
void BM_render_hq_3x3_subpixel_was_reference(benchmark::State& state)
{
    run_renderer(state, rubber::render_was_reference);
}
void BM_render_hq_3x3_subpixel_uas(benchmark::State& state)
{
    run_renderer(state, IMP_render_hq_3x3_subpixel_uas);
}
void BM_render_hq_5x5_subpixel_uas(benchmark::State& state)
{
    run_renderer(state, IMP_render_hq_5x5_subpixel_uas);
}

// The yardstick for the offered sub-pixel renderers: the plainest 25-tap
// loop one would write, float source positions interpolated in the pixel's
// 3 x 3 window at fifths of a cell, nearest pixel, averaged.
BRect naive_25_tap(void** inputs, void** outputs, void* parameter)
{
    rubber::RenderSetup s;
    // Turns the descriptors into plain pointers, limits and row steps. When it reports false,
    // nothing is drawn.
    if (!rubber::render_setup(inputs, outputs, *(BRect*)parameter, &s))
        return s.rect;
    // The four bilinear weights of a tap and the offsets to its horizontal and vertical neighbour
    // cells. They are the same for each pixel, so they are worked out once.
    struct Tap
    {
        float w00, wx, wy, wxy;
        intptr_t dx, dy;
    };
    Tap taps[25];
    for (int32 k = 0; k < 25; k++) {
        // k runs through a 5 x 5 grid with a and b from -2 to 2. For k = 0 both are -2, u and v
        // are 0.4, the weights are 0.36, 0.24, 0.24 and 0.16, and the neighbours lie to the left
        // and above.
        int32 a = k % 5 - 2, b = k / 5 - 2;
        float u = std::abs(a) / 5.0f, v = std::abs(b) / 5.0f;
        taps[k] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v, a < 0 ? -1 : 1,
                   (b < 0 ? -1 : 1) * (intptr_t)s.rubber_row};
    }
    const int32 rowLength = s.max_x + 1;
    for (int32 y = 0; y < s.rows; y++) {
        // cell_step is what remains of a row after the drawn columns: for a full row at side 512,
        // 512 + 400 = 912 cells.
        const rubber_t* row = s.cells + (intptr_t)y * (s.columns + s.cell_step);
        uint32* out = s.output + (intptr_t)y * (s.columns + s.output_step);
        for (int32 x = 0; x < s.columns; x++) {
            const rubber_t* c = row + x;
            uint32 sums[4] = {0, 0, 0, 0};
            for (const Tap& t : taps) {
                // Neighbours are read even where their weight is zero, as for the centre tap, so
                // the cells around the drawn area have to exist.
                const rubber_t& c10 = c[t.dx];
                const rubber_t& c01 = c[t.dy];
                const rubber_t& c11 = c[t.dy + t.dx];
                float sx = t.w00 * c->x + t.wx * c10.x + t.wy * c01.x + t.wxy * c11.x;
                float sy = t.w00 * c->y + t.wx * c10.y + t.wy * c01.y + t.wxy * c11.y;
                // Rounds to the nearest pixel, then clamps, so positions outside the picture
                // repeat its edge. The cast truncates towards zero, which does no harm below zero
                // because the clamp gives 0 there anyway.
                int32 ix = std::clamp((int32)(sx + 0.5f), 0, s.max_x);
                int32 iy = std::clamp((int32)(sy + 0.5f), 0, s.max_y);
                uint32 pixel = s.input[(intptr_t)iy * rowLength + ix];
                for (int32 k = 0; k < 4; k++)
                    sums[k] += (pixel >> (8 * k)) & 0xff;
            }
            uint32 result = 0;
            // A sum is at most 25 * 255 = 6375, so the average fits its byte. The division rounds
            // down, and the top byte is averaged like the others.
            for (int32 k = 0; k < 4; k++)
                result |= (sums[k] / 25) << (8 * k);
            out[x] = result;
        }
    }
    return s.rect;
}

void BM_naive_25_tap(benchmark::State& state)
{
    run_renderer(state, naive_25_tap);
}

// 512 .. 8192 a side; TOVO_BENCH_SIDES=1024 (say) picks fewer.
void sizes(benchmark::internal::Benchmark* b)
{
    const char* only = std::getenv("TOVO_BENCH_SIDES");
    for (int32 side : {512, 1024, 2048, 4096, 8192})
        if (only == nullptr || std::strstr(only, std::to_string(side).c_str()) != nullptr)
            b->Arg(side);
}

BENCHMARK(BM_render_lq)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_lq_reference)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_3x3_subpixel_was)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_3x3_subpixel_was_reference)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_3x3_subpixel_uas)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_5x5_subpixel_uas)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_naive_25_tap)->Apply(sizes)->Unit(benchmark::kMillisecond);

#ifdef TOVO_BENCH_OPENCV
// The same picture and source positions through cv::remap: bilinear, the
// rubber's x and y as two float maps, one thread.
void BM_cv_remap_bilinear(benchmark::State& state)
{
    Scene& s = scene((int32)state.range(0));
    // Zero makes OpenCV run its loops in the calling thread.
    cv::setNumThreads(0);
    cv::Mat source(s.side, s.side, CV_8UC4, s.input.data());
    cv::Mat mapX(s.side, s.side, CV_32FC1);
    cv::Mat mapY(s.side, s.side, CV_32FC1);
    int32 row = s.side + 2 * s.border;
    for (int32 y = 0; y < s.side; y++) {
        for (int32 x = 0; x < s.side; x++) {
            // Copies only the part of the rubber over the image, leaving out the border. The cells
            // are absolute source positions already, which is what remap takes.
            const rubber_t& cell = s.rubber[(size_t)(y + s.border) * row + (x + s.border)];
            mapX.at<float>(y, x) = cell.x;
            mapY.at<float>(y, x) = cell.y;
        }
    }
    // Allocated in the final size and type, so remap can reuse it and the loop does not time an
    // allocation.
    cv::Mat destination(s.side, s.side, CV_8UC4);
    for (auto _ : state) {
        // Replicating the border repeats the edge pixels, as the clamping in naive_25_tap does.
        cv::remap(source, destination, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(destination.data);
        benchmark::ClobberMemory();
    }
    report(state, s.side);
}
BENCHMARK(BM_cv_remap_bilinear)->Apply(sizes)->Unit(benchmark::kMillisecond);
#endif

} // namespace
