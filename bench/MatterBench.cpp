// Milliseconds of the matter's render entry points on an 800 x 800 picture:
// whole-image renders share their rows across the worker pool (wall-clock
// time is what counts), a brush step stays on the calling thread.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "IMP_Distances.h"
#include "Matter.h"
#include "RenderWorkers.h"
#include "RubberRenderers.h"

namespace {

const int32 kSide = 800;

struct Document
{
    Document() : input((size_t)kSide * kSide), output(input.size()), distances(201)
    {
        std::mt19937 random(3);
        for (uint32& pixel : input)
            pixel = random();
        matter =
            std::make_unique<Matter>(input.data(), output.data(), kSide, kSide, 200, &distances);
        int32 b = matter->GetBorderSize();
        int32 row = matter->RubberIntegerWidth();
        float centre = kSide / 2.0f;
        for (int32 y = -b; y < kSide + b; y++)
            for (int32 x = -b; x < kSide + b; x++) {
                float dx = x - centre, dy = y - centre;
                float angle = 0.3f * std::exp(-(dx * dx + dy * dy) / (2.0f * 250.0f * 250.0f));
                matter->GetRubber()[(size_t)(y + b) * row + (x + b)] =
                    rubber_t{centre + std::cos(angle) * dx - std::sin(angle) * dy,
                             centre + std::sin(angle) * dx + std::cos(angle) * dy};
            }
        float* clay = matter->GetClay();
        for (int32 j = 0; j <= kSide; j++)
            for (int32 i = 0; i <= kSide; i++)
                clay[(size_t)j * (kSide + 1) + i] =
                    8.0f * std::sin(i / 31.0f) * std::cos(j / 27.0f);
    }

    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    std::unique_ptr<Matter> matter;
};

Document& document()
{
    static Document s_document;
    return s_document;
}

void report(benchmark::State& state)
{
    state.counters["threads"] = RenderWorkers::ThreadCount();
}

void BM_RenderRubber_full_quality(benchmark::State& state)
{
    IMP_set_render_timing(false);
    Matter& m = *document().matter;
    m.SetLayerState(MATTER_LAYER_RUBBER);
    m.SetSpeedFlag(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(m.RenderRubber(m.ImageBounds()));
    report(state);
}

void BM_RenderRubber_fast(benchmark::State& state)
{
    IMP_set_render_timing(false);
    Matter& m = *document().matter;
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
    Matter& m = *document().matter;
    m.SetLayerState(MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    m.SetSpeedFlag(state.range(0) != 0);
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
    Matter& m = *document().matter;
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
    Matter& m = *document().matter;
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
    Matter& m = *document().matter;
    BRect square(352, 352, 448, 448);
    rubber_t* staged;
    int32 step;
    m.GetRubberBufferPointerAndStep(square, &staged, &step);
    for (int32 y = 352; y <= 448; y++, staged += step)
        for (int32 x = 352; x <= 448; x++, staged++)
            *staged = rubber_t{x + 0.25f, y - 0.5f};
    for (auto _ : state)
        benchmark::DoNotOptimize(m.WriteBackAndRenderRubber(square));
}

BENCHMARK(BM_RenderRubber_full_quality)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderRubber_fast)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderClay_both_layers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderClay_all_layers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderAll_all_layers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBackAndRenderRubber_brush_step)->Unit(benchmark::kMicrosecond);

} // namespace
