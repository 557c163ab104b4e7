// Milliseconds of an export at full size: a 4000 x 3000 photo worked at
// 800 x 600 with a twirl in the rubber and bumps in the clay, re-sampled to
// the photo's size and rendered in full quality with both clay layers on the
// render pool (wall-clock time is what counts).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <Bitmap.h>

#include "FullSizeRender.h"
#include "IMP_Distances.h"
#include "Matter.h"
#include "RenderWorkers.h"

namespace {

const int32 kWorkingWidth = 800, kWorkingHeight = 600;
const int32 kPhotoWidth = 4000, kPhotoHeight = 3000;

struct WorkedPhoto
{
    WorkedPhoto()
        : photo(BRect(0, 0, kPhotoWidth - 1, kPhotoHeight - 1), B_RGB32),
          input((size_t)kWorkingWidth * kWorkingHeight), output(input.size()), distances(201)
    {
        std::mt19937 random(5);
        uint32* pixel = (uint32*)photo.Bits();
        for (size_t i = 0; i < (size_t)kPhotoWidth * kPhotoHeight; i++)
            pixel[i] = random() | 0xFF000000u;
        for (uint32& working : input)
            working = random() | 0xFF000000u;
        matter = std::make_unique<Matter>(input.data(), output.data(), kWorkingWidth,
                                          kWorkingHeight, 200, &distances);
        // A twirl of 0.6 radians at the centre, fading over 200 pixels.
        const int32 b = matter->GetBorderSize();
        const int32 row = matter->RubberIntegerWidth();
        const float cx = kWorkingWidth / 2.0f, cy = kWorkingHeight / 2.0f;
        for (int32 y = -b; y < kWorkingHeight + b; y++)
            for (int32 x = -b; x < kWorkingWidth + b; x++) {
                float dx = x - cx, dy = y - cy;
                float angle = 0.6f * std::exp(-(dx * dx + dy * dy) / (2.0f * 200.0f * 200.0f));
                matter->GetRubber()[(size_t)(y + b) * row + (x + b)] =
                    rubber_t{cx + std::cos(angle) * dx - std::sin(angle) * dy,
                             cy + std::sin(angle) * dx + std::cos(angle) * dy};
            }
        float* clay = matter->GetClay();
        for (int32 j = 0; j <= kWorkingHeight; j++)
            for (int32 i = 0; i <= kWorkingWidth; i++)
                clay[(size_t)j * (kWorkingWidth + 1) + i] =
                    6.0f * std::sin(i / 23.0f) * std::cos(j / 19.0f);
        matter->SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    }

    BBitmap photo;
    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    std::unique_ptr<Matter> matter;
};

void BM_RenderFullSize_4000x3000(benchmark::State& state)
{
    static WorkedPhoto s_photo;
    for (auto _ : state) {
        std::unique_ptr<BBitmap> exported(RenderFullSize(s_photo.matter.get(), &s_photo.photo));
        benchmark::DoNotOptimize(exported.get());
    }
    state.counters["threads"] = RenderWorkers::ThreadCount();
    state.counters["Mpixel/s"] = benchmark::Counter(
        (double)kPhotoWidth * kPhotoHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RenderFullSize_4000x3000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
