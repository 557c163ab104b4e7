// Megapixels per second of the UI engine's pixel routines on a 1024 x 768
// target, the size of a full host view. "reference" runs are the plain
// channel-by-channel versions the fast kernels are tested against.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <pixels/PixelOperations.h>
#include <pixels/ScanLineKernels.h>

#include "ReferenceKernels.h"

namespace {

constexpr int32 kWidth = 1024;
constexpr int32 kHeight = 768;
// BRect edges are inclusive, so the last column is 1023 and the last row 767, which makes 1024 x
// 768 pixels.
const BRect kWhole(0, 0, kWidth - 1, kHeight - 1);

// Random pixels together with the descriptor the routines draw through. The descriptor is built
// from pixels.data(), so pixels has to be declared first, and its storage must not be resized,
// swapped or moved away while buffer is in use.
struct Image
{
    std::vector<uint32> pixels;
    QxPixelBuffer buffer;

    // A fixed seed gives the same picture in every run. With mixedAlpha false the alpha is 255
    // throughout.
    explicit Image(uint32 seed, bool mixedAlpha = true)
        : pixels((size_t)kWidth * kHeight), buffer(pixels.data(), kWidth, kHeight, kWidth)
    {
        std::mt19937 engine(seed);
        for (uint32& p : pixels) {
            p = engine();
            // A third transparent, a third opaque: like the backing bitmaps of
            // shaped drawers.
            uint32 kind = engine() % 3;
            // Kind 2 matches neither branch and keeps its random alpha. The kind is drawn even
            // when mixedAlpha is false, so one seed gives the same colours with either flag.
            if (!mixedAlpha || kind == 1)
                p |= 0xFF000000;
            else if (kind == 0)
                p &= 0x00FFFFFF;
        }
    }
};

// The counter multiplies by the iteration count and divides by the measured time, so callers pass
// the pixels of a single pass: 786432 pixels in 1 ms show as about 786 Mpixel/s.
void count_pixels(benchmark::State& state, double pixelsPerIteration)
{
    state.counters["Mpixel/s"] =
        benchmark::Counter(pixelsPerIteration / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FillCopy(benchmark::State& state)
{
    Image target(1);
    for (auto _ : state) {
        fill_rectangle(target.buffer, kWhole, QxColor{10, 20, 30, 255}, B_OP_COPY);
        // Makes the compiler assume the target is read here, so it cannot drop stores that nothing
        // else looks at.
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

// The branch in the loop tests a compile-time constant, so one body serves both versions. The
// target is not restored, and a pass blends over the result of the pass before it.
template <bool kReference> void BM_FillOver(benchmark::State& state)
{
    Image target(1);
    for (auto _ : state) {
        if (kReference)
            reference::fill_rectangle(target.buffer, kWhole, QxColor{10, 20, 30, 128}, B_OP_OVER);
        else
            fill_rectangle(target.buffer, kWhole, QxColor{10, 20, 30, 128}, B_OP_OVER);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

void BM_FillAdd(benchmark::State& state)
{
    Image target(1);
    for (auto _ : state) {
        fill_rectangle(target.buffer, kWhole, QxColor{1, 2, 3, 4}, B_OP_ADD);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

template <bool kReference> void BM_OverlayCopy(benchmark::State& state)
{
    Image target(1, false);
    Image overlay(2);
    Image fresh(target);
    for (auto _ : state) {
        // Restoring the target is kept out of the measured time. Without the restore, later passes
        // would blend over an already blended picture.
        state.PauseTiming();
        // Both vectors have the same size, so the assignment copies into the existing storage and
        // target.buffer stays valid. A swap or a move would put a different block under target.
        target.pixels = fresh.pixels;
        state.ResumeTiming();
        if (kReference)
            reference::overlay_bitmap(target.buffer, kWhole, overlay.buffer, BPoint(), BPoint(),
                                      B_OP_COPY);
        else
            overlay_bitmap(target.buffer, kWhole, overlay.buffer, BPoint(), BPoint(), B_OP_COPY);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

// A shaped drawer's backing bitmap: transparent around an opaque disk with an
// anti-aliased rim, so alpha comes in long runs.
void BM_OverlayCopyShaped(benchmark::State& state)
{
    Image target(1, false);
    Image overlay(2, false);
    // Clears the alpha but keeps the random colours, so the disk drawn next is the only source of
    // coverage.
    for (uint32& p : overlay.pixels)
        p &= 0x00FFFFFF;
    // The disk spans columns 132 to 892 and rows 4 to 764, so it fits the image whole and covers
    // about 58 percent of it.
    stroke_antialiased_disk_on_alpha_channel(overlay.buffer, kWhole, BPoint(512, 384), 380);
    Image fresh(target);
    for (auto _ : state) {
        state.PauseTiming();
        target.pixels = fresh.pixels;
        state.ResumeTiming();
        overlay_bitmap(target.buffer, kWhole, overlay.buffer, BPoint(), BPoint(), B_OP_COPY);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

void BM_OverlayAdd(benchmark::State& state)
{
    Image target(1, false);
    Image overlay(2);
    for (auto _ : state) {
        overlay_bitmap(target.buffer, kWhole, overlay.buffer, BPoint(), BPoint(), B_OP_ADD);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

void BM_DrawImageTiled(benchmark::State& state)
{
    Image target(1, false);
    Image tile(3);
    for (auto _ : state) {
        // The tile is the first 64 columns of a 1024-wide image, hence kWidth as its row length;
        // 16 copies fill a row of the target.
        horizontaly_tile_image(target.buffer, kWhole, kWhole, tile.pixels.data(), 64, kHeight,
                               kWidth);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

void BM_ScanlineBlendOver(benchmark::State& state)
{
    Image background(1, false), foreground(2), out(3);
    for (auto _ : state) {
        // The result goes to a third image, so both sources stay the same from pass to pass and
        // nothing has to be restored.
        ImageBlend(out.pixels.data(), kWidth, background.pixels.data(), foreground.pixels.data(),
                   kWidth, kHeight, kWidth, -2);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

template <bool kReference> void BM_Blur(benchmark::State& state)
{
    Image target(1);
    for (auto _ : state) {
        if (kReference)
            reference::blur_bitmap(target.buffer, kWhole);
        else
            blur_bitmap(target.buffer, kWhole);
        benchmark::ClobberMemory();
    }
    count_pixels(state, kWidth * kHeight);
}

// A drawer covering the view but for a 24-pixel shadow on the right and
// below: the shadow area is what is counted.
template <bool kReference> void BM_CastShadow(benchmark::State& state)
{
    const uint32 size = 24;
    // The frame is 1000 x 744 pixels. The arithmetic is unsigned because of size, so size has to
    // stay below kHeight or the edges wrap around.
    const BRect frame(0, 0, kWidth - 1 - size, kHeight - 1 - size);
    Image target(1, false);
    for (auto _ : state) {
        if (kReference)
            reference::cast_shadow(target.buffer, kWhole, frame, size, 0, 0.6f);
        else
            cast_shadow(target.buffer, kWhole, frame, size, 0, 0.6f);
        benchmark::ClobberMemory();
    }
    // 786432 pixels in the view less 744000 under the frame leave 42432 to count.
    count_pixels(state, (double)kWidth * kHeight - (double)(kWidth - size) * (kHeight - size));
}

// A large shadow, so that most pixels lie in the rounded corners.
void BM_CastShadowLarge(benchmark::State& state)
{
    const uint32 size = 256;
    const BRect frame(0, 0, kWidth - 1 - size, kHeight - 1 - size);
    Image target(1, false);
    for (auto _ : state) {
        cast_shadow(target.buffer, kWhole, frame, size, 0, 0.6f);
        benchmark::ClobberMemory();
    }
    // With a frame of 768 x 512 exactly half the view, 393216 pixels, is counted.
    count_pixels(state, (double)kWidth * kHeight - (double)(kWidth - size) * (kHeight - size));
}

BENCHMARK(BM_FillCopy);
// Name replaces the template spelling, and the shared prefix lets one filter pick a kernel
// together with its reference.
BENCHMARK(BM_FillOver<false>)->Name("BM_FillOver");
BENCHMARK(BM_FillOver<true>)->Name("BM_FillOver/reference");
BENCHMARK(BM_FillAdd);
BENCHMARK(BM_OverlayCopy<false>)->Name("BM_OverlayCopy");
BENCHMARK(BM_OverlayCopy<true>)->Name("BM_OverlayCopy/reference");
BENCHMARK(BM_OverlayCopyShaped);
BENCHMARK(BM_OverlayAdd);
BENCHMARK(BM_DrawImageTiled);
BENCHMARK(BM_ScanlineBlendOver);
BENCHMARK(BM_Blur<false>)->Name("BM_Blur");
BENCHMARK(BM_Blur<true>)->Name("BM_Blur/reference");
BENCHMARK(BM_CastShadow<false>)->Name("BM_CastShadow");
BENCHMARK(BM_CastShadow<true>)->Name("BM_CastShadow/reference");
BENCHMARK(BM_CastShadowLarge);

} // namespace

// Defines main(), so it stands outside the unnamed namespace and may appear only once in a
// program.
BENCHMARK_MAIN();
