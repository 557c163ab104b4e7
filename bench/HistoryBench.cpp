// Milliseconds of the undo history on square pictures of 512 to 2048 pixels
// a side (the argument): ending a step (the comparison of the rubber and the
// clay with the baseline, tile by tile) for a brush-sized change and for
// none, and undoing plus redoing such a step.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "IMP_Distances.h"
#include "Matter.h"
#include "document/DocumentHistory.h"

namespace {

struct Picture
{
    explicit Picture(int32 size)
        : input((size_t)size * size, 0xFF808080u), output(input.size()), distances(201)
    {
        matter = std::make_unique<Matter>(input.data(), output.data(), size, size, 200, &distances);
        history.Reset(matter.get(), true);
    }

    // A stroke's worth of rubber: a 100 x 100 square of cells moved.
    void Stroke(float by)
    {
        rubber_t* rubber = matter->GetRubber();
        const int32 row = matter->RubberIntegerWidth();
        const int32 top = matter->GetBorderSize() + 50;
        for (int32 y = top; y < top + 100; y++)
            for (int32 x = top; x < top + 100; x++)
                rubber[(size_t)y * row + x].x += by;
    }

    std::vector<uint32> input;
    std::vector<uint32> output;
    IMP_Distances distances;
    std::unique_ptr<Matter> matter;
    DocumentHistory history;
};

const HistoryPictureSwap kNoPicture = [](HistoryPicture*) { return nullptr; };

void BM_EndStepAfterStroke(benchmark::State& state)
{
    Picture picture((int32)state.range(0));
    float by = 1;
    for (auto _ : state) {
        picture.Stroke(by);
        by = -by;
        benchmark::DoNotOptimize(picture.history.Commit(picture.matter.get(), "Stroke"));
        // Keeps the history small: the bound is not what is measured.
        if (picture.history.CountSteps() > 64)
            picture.history.Reset(picture.matter.get(), true);
    }
}

void BM_EndStepWithoutChange(benchmark::State& state)
{
    Picture picture((int32)state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.history.Commit(picture.matter.get(), "Nothing"));
}

void BM_UndoAndRedoStroke(benchmark::State& state)
{
    Picture picture((int32)state.range(0));
    picture.Stroke(1);
    picture.history.Commit(picture.matter.get(), "Stroke");
    for (auto _ : state) {
        picture.history.Undo(picture.matter.get(), kNoPicture);
        picture.history.Redo(picture.matter.get(), kNoPicture);
    }
}

} // namespace

BENCHMARK(BM_EndStepAfterStroke)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndStepWithoutChange)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoAndRedoStroke)->Arg(1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
