// Milliseconds of the matter's render entry points on square pictures of
// 800 and 512 to 8192 pixels a side (the argument; TOVO_BENCH_SIDES picks
// some): whole-image renders share their rows across the worker pool
// (wall-clock time is what counts), a brush step and a clay stamp stay on
// the calling thread or use the pool as the matter decides.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <random>
#include <vector>

#include "IMP_Distances.h"
#include "Matter.h"
#include "RenderWorkers.h"
#include "RubberRenderers.h"

namespace {

struct Document
{
    explicit Document(int32 size)
        : side(size), input((size_t)size * size), output(input.size()), distances(201)
    {
        std::mt19937 random(3);
        for (uint32& pixel : input)
            pixel = random();
        matter =
            std::make_unique<Matter>(input.data(), output.data(), size, size, 200, &distances);
        int32 b = matter->GetBorderSize();
        int32 row = matter->RubberIntegerWidth();
        float centre = size / 2.0f;
        // The same swirl at every size (a reach of 250 pixels at 800).
        float reach = 250.0f * size / 800.0f;
        for (int32 y = -b; y < size + b; y++)
            for (int32 x = -b; x < size + b; x++) {
                float dx = x - centre, dy = y - centre;
                float angle = 0.3f * std::exp(-(dx * dx + dy * dy) / (2.0f * reach * reach));
                matter->GetRubber()[(size_t)(y + b) * row + (x + b)] =
                    rubber_t{centre + std::cos(angle) * dx - std::sin(angle) * dy,
                             centre + std::sin(angle) * dx + std::cos(angle) * dy};
            }
        float* clay = matter->GetClay();
        for (int32 j = 0; j <= size; j++)
            for (int32 i = 0; i <= size; i++)
                clay[(size_t)j * (size + 1) + i] =
                    8.0f * std::sin(i / 31.0f) * std::cos(j / 27.0f);
    }

    int32 side;
    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    std::unique_ptr<Matter> matter;
};

// One document at a time: the 8192 one holds about 3 GB.
Document& document(benchmark::State& state)
{
    static std::unique_ptr<Document> s_document;
    int32 side = (int32)state.range(0);
    if (!s_document || s_document->side != side) {
        s_document.reset();
        s_document = std::make_unique<Document>(side);
    }
    return *s_document;
}

void sizes(benchmark::internal::Benchmark* b)
{
    const char* only = std::getenv("TOVO_BENCH_SIDES");
    for (int32 side : {800, 512, 1024, 2048, 4096, 8192})
        if (only == nullptr || std::strstr(only, std::to_string(side).c_str()) != nullptr)
            b->Arg(side);
}

void report(benchmark::State& state)
{
    state.counters["threads"] = RenderWorkers::ThreadCount();
}

void BM_RenderRubber_full_quality(benchmark::State& state)
{
    IMP_set_render_timing(false);
    Matter& m = *document(state).matter;
    m.SetLayerState(MATTER_LAYER_RUBBER);
    m.SetSpeedFlag(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.RenderRubber(m.ImageBounds()));
    report(state);
}

void BM_RenderRubber_fast(benchmark::State& state)
{
    IMP_set_render_timing(false);
    Matter& m = *document(state).matter;
    m.SetLayerState(MATTER_LAYER_RUBBER);
    m.SetSpeedFlag(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.RenderRubber(m.ImageBounds()));
    m.SetSpeedFlag(false);
    report(state);
}

// Both clay layers over the plain input (the rubber switched off through
// the view); the shadow always covers the whole clay.
void BM_RenderClay_both_layers(benchmark::State& state)
{
    Matter& m = *document(state).matter;
    m.SetLayerState(MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    m.SetSpeedFlag(state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.RenderClay(m.ImageBounds()));
    m.SetSpeedFlag(false);
    report(state);
}

// Both clay layers over the deformed picture, full quality: what a clay
// stamp or a light change costs (the clay stage over the rubber's picture
// as it is, with the whole shadow computed again).
void BM_RenderClay_all_layers(benchmark::State& state)
{
    IMP_set_render_timing(false);
    Matter& m = *document(state).matter;
    m.SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    m.SetSpeedFlag(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.RenderClay(m.ImageBounds()));
    report(state);
}

// The full-quality re-render of everything: the rubber stage into the
// intermediate image, the clay's coefficients and shadow, and the clay stage
// into the output.
void BM_RenderAll_all_layers(benchmark::State& state)
{
    IMP_set_render_timing(false);
    Matter& m = *document(state).matter;
    m.SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    m.SetSpeedFlag(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.RenderAll());
    report(state);
}

// One rubber brush step of radius 48: every staged cell of the square is
// committed and rendered, on the calling thread.
void BM_WriteBackAndRenderRubber_brush_step(benchmark::State& state)
{
    Matter& m = *document(state).matter;
    const float c = m.ImageIntegerWidth() / 2.0f;
    BRect square(c - 48, c - 48, c + 48, c + 48);
    rubber_t* staged;
    int32 step;
    m.GetRubberBufferPointerAndStep(square, &staged, &step);
    for (int32 y = (int32)square.top; y <= (int32)square.bottom; y++, staged += step)
        for (int32 x = (int32)square.left; x <= (int32)square.right; x++, staged++)
            *staged = rubber_t{x + 0.25f, y - 0.5f};
    for (auto _ : state)
        benchmark::DoNotOptimize(m.WriteBackAndRenderRubber(square));
}

// A clay stamp as a clay tool makes it: a dome of radius 40 pressed into
// the middle of the picture (and taken out again on the next iteration),
// then RenderClay of its rectangle, with every layer on and full quality.
// The surface is shaded under the stamp and the shadow along the band the
// stamp can reach.
void BM_ClayStamp_all_layers(benchmark::State& state)
{
    IMP_set_render_timing(false);
    Matter& m = *document(state).matter;
    m.SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    m.SetSpeedFlag(false);
    m.RenderAll();
    const int32 centre = m.ImageIntegerWidth() / 2;
    const int32 radius = 40;
    float* clay = m.GetClay();
    const int32 row = m.ClayIntegerWidth();
    float sign = 1.0f;
    for (auto _ : state) {
        for (int32 j = centre - radius; j <= centre + radius; j++)
            for (int32 i = centre - radius; i <= centre + radius; i++) {
                float d = 1.0f - (float)((i - centre) * (i - centre) + (j - centre) * (j - centre)) /
                                     (float)(radius * radius);
                if (d > 0)
                    clay[(size_t)j * row + i] += sign * 12.0f * d;
            }
        sign = -sign;
        BRect stamped(centre - radius - 0.5f, centre - radius - 0.5f, centre + radius - 0.5f,
                      centre + radius - 0.5f);
        benchmark::DoNotOptimize(m.RenderClay(stamped));
    }
    report(state);
}

BENCHMARK(BM_RenderRubber_full_quality)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderRubber_fast)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderClay_both_layers)
    ->ArgsProduct({{800, 1024}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderClay_all_layers)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderAll_all_layers)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClayStamp_all_layers)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBackAndRenderRubber_brush_step)
    ->Apply(sizes)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
