// Megapixels per second of the rubber renderers on one thread, on a
// 1024 x 1024 image with a smooth, non-identity rubber (a gentle swirl and
// ripple), beside OpenCV's cv::remap (bilinear, one thread) when OpenCV is
// found.

#include <benchmark/benchmark.h>

#include <cmath>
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

const int32 kSide = 1024;
const int32 kBorder = 200;

// The inputs and outputs arrays point at this object's own descriptors, and those at its vectors,
// so a Scene must not be copied or moved, nor its vectors resized, once it is built.
struct Scene
{
    Scene(int32 side, int32 border)
        : side(side), border(border), input((size_t)side * side), output(input.size()),
          rubber((size_t)(side + 2 * border) * (side + 2 * border))
    {
        std::mt19937 random(1);
        for (uint32& pixel : input)
            pixel = random();
        int32 row = side + 2 * border;
        float centre = side / 2.0f;
        for (int32 y = -border; y < side + border; y++) {
            for (int32 x = -border; x < side + border; x++) {
                float dx = x - centre;
                float dy = y - centre;
                // The swirl turns by 0.3 radians at the centre and fades with distance: 300 pixels
                // out it is 0.3 * exp(-0.5), about 0.18.
                float angle = 0.3f * std::exp(-(dx * dx + dy * dy) / (2.0f * 300.0f * 300.0f));
                float c = std::cos(angle);
                float s = std::sin(angle);
                // Coordinates start at -border, so both are shifted before indexing: with a side
                // of 1024 and a border of 200, (-200, -200) is cell 0 and pixel (0, 0) is cell 200
                // * 1424 + 200 = 285000.
                rubber_t& cell = rubber[(size_t)(y + border) * row + (x + border)];
                // A cell holds the position in the input picture that its output pixel is taken
                // from.
                cell.x = centre + c * dx - s * dy + 2.5f * std::sin(y / 23.0f);
                cell.y = centre + s * dx + c * dy + 2.5f * std::sin(x / 31.0f);
            }
        }
        BRect image(0, 0, side - 1, side - 1);
        // The first argument is the element size in bytes: 8 for the two floats of a cell, 4 for a
        // pixel. The rectangle's edges are inclusive, -200 to 1223 for the shared scene.
        rubberDescriptor = TBC2DBuffer(
            8, BRect(-border, -border, side + border - 1, side + border - 1), rubber.data());
        inputDescriptor = TBC2DBuffer(4, image, input.data());
        outputDescriptor = TBC2DBuffer(4, image, output.data());
        inputs[0] = &rubberDescriptor;
        inputs[1] = &inputDescriptor;
        outputs[0] = &outputDescriptor;
    }

    int32 side;
    int32 border;
    std::vector<uint32> input;
    std::vector<uint32> output;
    std::vector<rubber_t> rubber;
    TBC2DBuffer rubberDescriptor;
    TBC2DBuffer inputDescriptor;
    TBC2DBuffer outputDescriptor;
    void* inputs[2];
    void* outputs[1];
};

Scene& scene()
{
    // Built on the first call and shared by the benchmarks here, so they work from the same
    // picture and rubber. Callers fetch it before their timed loop, which keeps the setup out of
    // the result.
    static Scene s_scene(kSide, kBorder);
    return s_scene;
}

void run_renderer(benchmark::State& state, BRect (*renderer)(void**, void**, void*))
{
    IMP_set_render_timing(false);
    Scene& s = scene();
    BRect r(0, 0, s.side - 1, s.side - 1);
    for (auto _ : state) {
        renderer(s.inputs, s.outputs, &r);
        benchmark::DoNotOptimize(s.output.data());
        benchmark::ClobberMemory();
    }
    // kIsRate only divides by the elapsed time, so the iterations have to be multiplied in, after
    // the loop when their count is final. One pass is 1.048576 MP; at 10 ms a pass that gives
    // about 105 MP/s.
    state.counters["MP/s"] = benchmark::Counter((double)s.side * s.side * state.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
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

BENCHMARK(BM_render_lq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_lq_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_3x3_subpixel_was)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_3x3_subpixel_was_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_3x3_subpixel_uas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_hq_5x5_subpixel_uas)->Unit(benchmark::kMillisecond);

#ifdef TOVO_BENCH_OPENCV
// The same picture and source positions through cv::remap: bilinear, the
// rubber's x and y as two float maps, one thread.
void BM_cv_remap_bilinear(benchmark::State& state)
{
    Scene& s = scene();
    // With 0, OpenCV runs its functions sequentially, which keeps the comparison to one thread.
    cv::setNumThreads(0);
    // Wraps the scene's pixels without copying them, so the scene must outlive this header.
    cv::Mat source(s.side, s.side, CV_8UC4, s.input.data());
    cv::Mat mapX(s.side, s.side, CV_32FC1);
    cv::Mat mapY(s.side, s.side, CV_32FC1);
    int32 row = s.side + 2 * s.border;
    for (int32 y = 0; y < s.side; y++) {
        for (int32 x = 0; x < s.side; x++) {
            // Skips the rubber's border, because remap wants exactly one map entry per output
            // pixel.
            const rubber_t& cell = s.rubber[(size_t)(y + s.border) * row + (x + s.border)];
            mapX.at<float>(y, x) = cell.x;
            mapY.at<float>(y, x) = cell.y;
        }
    }
    cv::Mat destination(s.side, s.side, CV_8UC4);
    for (auto _ : state) {
        // BORDER_REPLICATE gives source positions outside the picture the nearest edge pixel.
        cv::remap(source, destination, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        benchmark::DoNotOptimize(destination.data);
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter((double)s.side * s.side * state.iterations() / 1e6,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_cv_remap_bilinear)->Unit(benchmark::kMillisecond);
#endif

} // namespace
