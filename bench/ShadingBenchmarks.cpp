// Megapixels per second of the clay shading routines and the shadow
// computation on whole clays of the sizes a document has, one core and all.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <random>
#include <vector>

#include "Shading.h"
#include "ShadingReference.h"
#include "TBC2DBuffer.h"

#if __has_include("RenderWorkers.h")
#include "RenderWorkers.h"
// Turns on the all-cores half below. Without the header only the one-core benchmarks are built.
#define SHADING_BENCHMARK_WORKERS 1
#endif

namespace {

// A relief of smooth bumps and dents over a noisy picture, lit by the
// matter's default light, with every buffer a matter would hand the routines.
struct Scene
{
    // The clay holds heights at pixel corners, hence one more row and column than the picture and
    // bounds half a pixel further out: for 512, from -0.5 to 511.5, which is 513 values. The map's
    // side covers the clay's diagonal with some slack, so the shadow frame fits at any angle: 1454
    // for a size of 1024. Members initialise in declaration order, so side has to stay before map.
    explicit Scene(int32 size)
        : width(size), height(size), clay((size_t)(size + 1) * (size + 1)), a((size_t)size * size),
          b((size_t)size * size), output((size_t)size * size),
          side((int32)std::sqrt(2.0 * (size + 1) * (size + 1)) + 5), map((size_t)side * side),
          clayBuffer(4, BRect(-0.5f, -0.5f, size - 0.5f, size - 0.5f), clay.data()),
          aBuffer(4, BRect(0, 0, size - 1, size - 1), a.data()),
          bBuffer(4, BRect(0, 0, size - 1, size - 1), b.data()),
          outputBuffer(4, BRect(0, 0, size - 1, size - 1), output.data()),
          mapBuffer(1, BRect(0, 0, 0, 0), map.data())
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> position(0, (float)size);
        std::uniform_real_distribution<float> unit(-1, 1);
        // The number and size of the bumps do not depend on the clay's size, so large clays are
        // mostly flat.
        for (int bump = 0; bump < 60; bump++) {
            float cx = position(random), cy = position(random);
            float radius = 20 + 60 * std::fabs(unit(random));
            float height = 30 * unit(random);
            // The box around the bump is cut to the clay; size itself is a valid index because
            // there are size + 1 rows and columns.
            for (int32 y = std::max(0, (int32)(cy - radius));
                 y <= std::min(size, (int32)(cy + radius)); y++) {
                for (int32 x = std::max(0, (int32)(cx - radius));
                     x <= std::min(size, (int32)(cx + radius)); x++) {
                    // Squared distance as a fraction of the squared radius. The factor (1 - d2)
                    // squared falls smoothly to zero at the rim: halfway out d2 is 0.25 and 0.5625
                    // of the height is added. Overlapping bumps add up.
                    float d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (radius * radius);
                    if (d2 < 1)
                        clay[(size_t)y * (size + 1) + x] += height * (1 - d2) * (1 - d2);
                }
            }
        }
        for (uint32& pixel : output)
            pixel = (uint32)random() | 0xFF000000;
        parameters.SetDirectionalLightSource(new REFDirectionalLightSource(
            REFPoint3D(1.0f, 0, -0.5f), REFRGBColor(1.118f, 1.118f, 1.118f), 0.8f));
        parameters.SetAmbientLightSource(
            new REFAmbientLightSource(REFRGBColor(0.5f, 0.5f, 0.5f), 0.4f));
        parameters.SetMaterialProperties(new REFMaterialProperties(1.0f, 1.0f, 0.5f, 50));
        parameters.rectangle = BRect(0, 0, size - 1, size - 1);
        // The argument lists of the routines, as pointers to this scene's own members, so a scene
        // must not be copied or moved. The picture is the last input of each renderer and also its
        // output, which means rendering happens in place.
        clayIn[0] = &clayBuffer;
        coefficientsOut[0] = &aBuffer;
        coefficientsOut[1] = &bBuffer;
        mapOut[0] = &mapBuffer;
        surfaceIn[0] = &aBuffer;
        surfaceIn[1] = &bBuffer;
        surfaceIn[2] = &outputBuffer;
        shadowIn[0] = &mapBuffer;
        shadowIn[1] = &outputBuffer;
        bothIn[0] = &aBuffer;
        bothIn[1] = &bBuffer;
        bothIn[2] = &mapBuffer;
        bothIn[3] = &outputBuffer;
        outputOut[0] = &outputBuffer;
        // Fills the coefficients and the map up front, so a render benchmark has real data even
        // when it is the only one run. The clay, the light and the lists above have to be ready by
        // now.
        SPhRP_compute_surface_shadeing_coefficients_hq(clayIn, coefficientsOut, &parameters);
        SPhRP_compute_shadow_coefficients(clayIn, mapOut, &parameters);
    }

    int32 width;
    int32 height;
    std::vector<float> clay;
    std::vector<float> a;
    std::vector<float> b;
    std::vector<uint32> output;
    int32 side;
    std::vector<uint8> map;
    TBC2DBuffer clayBuffer, aBuffer, bBuffer, outputBuffer, mapBuffer;
    SPhRP_Parameters parameters;
    void* clayIn[1];
    void* coefficientsOut[2];
    void* mapOut[1];
    void* surfaceIn[3];
    void* shadowIn[2];
    void* bothIn[4];
    void* outputOut[1];
};

// One scene at a time: the 8192 one holds about 1.2 GB.
Scene& scene(int32 size)
{
    static std::unique_ptr<Scene> s_scene;
    if (!s_scene || s_scene->width != size) {
        // Releases the old scene before the new one is built, so the two never take up memory
        // together.
        s_scene.reset();
        s_scene = std::make_unique<Scene>(size);
    }
    return *s_scene;
}

// 800 (the size the figures were first taken at) and 512 .. 8192 a side;
// TOVO_BENCH_SIDES=1024,8192 (say) picks some.
void sizes(benchmark::internal::Benchmark* b)
{
    const char* only = std::getenv("TOVO_BENCH_SIDES");
    for (int32 side : {800, 512, 1024, 2048, 4096, 8192})
        if (only == nullptr || std::strstr(only, std::to_string(side).c_str()) != nullptr)
            b->Arg(side);
}

// The rate already accounts for the iterations, so one pass is given. 800 x 800 pixels in 2 ms
// give 320 Mpx/s and, inverted, 3.125 ns/px.
void report(benchmark::State& state, const Scene& s)
{
    state.counters["Mpx/s"] = benchmark::Counter((double)s.width * s.height / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns/px"] =
        benchmark::Counter((double)s.width * s.height / 1e9,
                           benchmark::Counter::kIsIterationInvariantRate |
                               benchmark::Counter::kInvert);
}

// What a benchmark runs. shadow and shadow_diagonal call the same routine and differ only in the
// light that aim_light sets.
enum Routine
{
    surface_hq,
    surface_lq,
    shadow,
    shadow_diagonal,
    render_surface,
    render_shadow,
    render_both
};

// The shadow map of a light along the rows has about as many cells as the
// image has pixels; one at 45 degrees has twice as many.
void aim_light(Scene& s, Routine routine)
{
    // The scene is shared between benchmarks and keeps the last light, so the direction is set in
    // both cases.
    if (routine == shadow_diagonal)
        s.parameters.DirectionalLightSource()->SetDirection(1, 1, -1);
    else
        s.parameters.DirectionalLightSource()->SetDirection(1, 0, -0.5f);
    // The renderers read the map of the light they are given.
    SPhRP_compute_shadow_coefficients(s.clayIn, s.mapOut, &s.parameters);
}

// One pass over the whole image in the calling thread, by the fast routine or by its reference.
// The render routines shade the picture in place, so a repeated pass starts from the result of the
// last.
void run(Scene& s, Routine routine, bool reference)
{
    BRect all = s.parameters.rectangle;
    switch (routine) {
    case surface_hq:
        if (reference)
            SPhRP_reference_surface_coefficients_hq(s.clayIn, s.coefficientsOut, &s.parameters,
                                                    all);
        else
            SPhRP_compute_surface_shadeing_coefficients_hq(s.clayIn, s.coefficientsOut,
                                                           &s.parameters);
        break;
    case surface_lq:
        if (reference)
            SPhRP_reference_surface_coefficients_lq(s.clayIn, s.coefficientsOut, &s.parameters,
                                                    all);
        else
            SPhRP_compute_surface_shadeing_coefficients_lq(s.clayIn, s.coefficientsOut,
                                                           &s.parameters);
        break;
    case shadow:
    case shadow_diagonal:
        if (reference)
            SPhRP_reference_shadow_coefficients(s.clayIn, s.mapOut, &s.parameters);
        else
            SPhRP_compute_shadow_coefficients(s.clayIn, s.mapOut, &s.parameters);
        break;
    case render_surface:
        if (reference)
            SPhRP_reference_render_surface(s.surfaceIn, s.outputOut, &s.parameters, all);
        else
            SPhRP_render_surface(s.surfaceIn, s.outputOut, &s.parameters);
        break;
    case render_shadow:
        if (reference)
            SPhRP_reference_render_shadow(s.shadowIn, s.outputOut, &s.parameters, all);
        else
            SPhRP_render_shadow(s.shadowIn, s.outputOut, &s.parameters);
        break;
    case render_both:
        if (reference)
            SPhRP_reference_render_surface_and_shadow(s.bothIn, s.outputOut, &s.parameters, all);
        else
            SPhRP_render_surface_and_shadow(s.bothIn, s.outputOut, &s.parameters);
        break;
    }
}

// Fetching the scene and aiming the light stay ahead of the loop, so neither is timed.
void BM_OneCore(benchmark::State& state, Routine routine, bool reference)
{
    Scene& s = scene((int32)state.range(0));
    aim_light(s, routine);
    for (auto _ : state) {
        run(s, routine, reference);
        benchmark::ClobberMemory();
    }
    report(state, s);
}

#ifdef SHADING_BENCHMARK_WORKERS

// Whole-image work shared out in row bands over the render worker pool, as a
// matter does for its whole-image renders.
struct BandJob
{
    Scene* scene;
    Routine routine;
    int32 pieces;
    int32 rows;
};

void run_band(int32 index, void* data)
{
    BandJob* job = (BandJob*)data;
    Scene& s = *job->scene;
    // The end of one band is the start of the next, so rows are neither skipped nor done twice.
    // Ten rows in four pieces give 0-2, 2-5, 5-7 and 7-10, with the end left out. The product is
    // taken in 64 bits to keep it from overflowing.
    int32 first = (int32)((int64)job->rows * index / job->pieces);
    int32 end = (int32)((int64)job->rows * (index + 1) / job->pieces);
    // With more pieces than rows some bands come out empty; their rectangle would end before it
    // begins.
    if (first >= end)
        return;
    // BRect includes its last row, so the exclusive end becomes end - 1.
    BRect band(0, first, s.width - 1, end - 1);
    switch (job->routine) {
    case surface_hq:
        SPhRP_compute_surface_shadeing_coefficients_hq_rect(s.clayIn, s.coefficientsOut,
                                                            &s.parameters, band);
        break;
    case surface_lq:
        SPhRP_compute_surface_shadeing_coefficients_lq_rect(s.clayIn, s.coefficientsOut,
                                                            &s.parameters, band);
        break;
    case shadow:
    case shadow_diagonal:
        // Takes the half-open range itself, and the rows are those of the shadow frame, not of the
        // image.
        SPhRP_compute_shadow_rows(s.clayIn, s.mapOut, &s.parameters, first, end);
        break;
    case render_surface:
        SPhRP_render_surface_rect(s.surfaceIn, s.outputOut, &s.parameters, band);
        break;
    case render_shadow:
        SPhRP_render_shadow_rect(s.shadowIn, s.outputOut, &s.parameters, band);
        break;
    case render_both:
        SPhRP_render_surface_and_shadow_rect(s.bothIn, s.outputOut, &s.parameters, band);
        break;
    }
}

void run_shared(Scene& s, Routine routine)
{
    // Four bands to a thread: 8 threads cut 1024 rows into 32 bands of 32 rows.
    BandJob job{&s, routine, 4 * RenderWorkers::ThreadCount(), s.height};
    // The shadow work is divided by the rows of a frame that depends on the light, so their number
    // replaces the image height. The frame is prepared once here, before any band uses it.
    if (routine == shadow || routine == shadow_diagonal)
        job.rows = SPhRP_prepare_shadow_frame(s.clayIn, &s.parameters);
    // Comes after the row count is settled, so that there is at least one row to a band.
    job.pieces = std::min(job.pieces, job.rows);
    RenderWorkers::Run(job.pieces, run_band, &job);
}

// The shared result must be the one-thread result, bit for bit.
bool shared_matches(Scene& s, Routine routine)
{
    // Renderers write over the picture they read, so both runs must start from the same copy or
    // the second would shade an already shaded one.
    std::vector<uint32> picture = s.output;
    run(s, routine, false);
    std::vector<float> a = s.a, b = s.b;
    std::vector<uint8> map = s.map;
    std::vector<uint32> single = s.output;
    s.output = picture;
    run_shared(s, routine);
    // The buffers are compared whichever routine ran; those it does not write are simply equal.
    bool same = a == s.a && b == s.b && map == s.map && single == s.output;
    // Puts the picture back, so the timed passes start from the one the check found.
    s.output = picture;
    return same;
}

void BM_AllCores(benchmark::State& state, Routine routine)
{
    Scene& s = scene((int32)state.range(0));
    aim_light(s, routine);
    if (!shared_matches(s, routine)) {
        // A wrong result has no speed worth reporting. The return is needed because SkipWithError
        // does not leave the function.
        state.SkipWithError("the banded result differs from the one-thread result");
        return;
    }
    for (auto _ : state) {
        run_shared(s, routine);
        benchmark::ClobberMemory();
    }
    report(state, s);
    // A plain number, not a rate: it records how many threads the figures were taken with.
    state.counters["threads"] = RenderWorkers::ThreadCount();
}

// Wall-clock time is used because the work happens on pool threads, which the CPU time of the main
// thread does not show.
#define SHADING_BENCHMARK_ALL_CORES(name, routine)                                                 \
    BENCHMARK_CAPTURE(BM_AllCores, name, routine)->Apply(sizes)->UseRealTime();
#else
// Expands to nothing, so SHADING_BENCHMARK can name it whether or not there is a worker pool.
#define SHADING_BENCHMARK_ALL_CORES(name, routine)
#endif

} // namespace

// Registers a routine at the chosen sizes on one core, its reference at 1024 only, whatever
// TOVO_BENCH_SIDES says, and the shared version where it exists.
#define SHADING_BENCHMARK(name, routine)                                                           \
    BENCHMARK_CAPTURE(BM_OneCore, name, routine, false)->Apply(sizes)->UseRealTime();              \
    BENCHMARK_CAPTURE(BM_OneCore, name##_reference, routine, true)->Arg(1024)->UseRealTime();      \
    SHADING_BENCHMARK_ALL_CORES(name, routine)

// The first argument becomes part of the benchmark's name, the second is the Routine value; they
// differ only for render_both.
SHADING_BENCHMARK(surface_hq, surface_hq)
SHADING_BENCHMARK(surface_lq, surface_lq)
SHADING_BENCHMARK(shadow, shadow)
SHADING_BENCHMARK(shadow_diagonal, shadow_diagonal)
SHADING_BENCHMARK(render_surface, render_surface)
SHADING_BENCHMARK(render_shadow, render_shadow)
SHADING_BENCHMARK(render_surface_and_shadow, render_both)

BENCHMARK_MAIN();
