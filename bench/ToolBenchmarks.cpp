// Milliseconds per Operation of each tool add-on, loaded from the
// application folder as the document handler loads it, on a 1024 x 1024
// picture: at the tool's default parameters and at the largest brush (radius
// 200), including the re-render each operation triggers. The warp tools run
// one drag step each; the full-quality render that ends a stroke is timed on
// its own. The clay tools run
// with both clay layers on (every press then re-renders the whole image with
// its shadows); UnTovo commits and renders its disc with the fast renderer,
// whatever the layers.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <DecayFunction.h>
#include <Entry.h>
#include <IMP_Distances.h>
#include <Matter.h>
#include <Message.h>
#include <TestInput.h>
#include <Transformer.h>
#include <TransformerCanvas.h>
#include <View.h>
#include <image.h>

namespace {

const int32 kSide = 1024;

struct Tool
{
    explicit Tool(const char* name)
    {
        std::string path = std::string(TOVO_ADDONS_DIR) + "/" + name;
        image = load_add_on(path.c_str());
        void (*loaded)(entry_ref*) = nullptr;
        if (image < 0 || get_image_symbol(image, "Instantiate", B_SYMBOL_TYPE_TEXT,
                                          (void**)&instantiate) != B_OK)
            return;
        if (get_image_symbol(image, "AddOnLoaded", B_SYMBOL_TYPE_TEXT, (void**)&loaded) == B_OK) {
            entry_ref ref;
            get_ref_for_path(path.c_str(), &ref);
            loaded(&ref);
        }
    }
    ~Tool()
    {
        if (image >= 0)
            unload_add_on(image);
    }

    image_id image = -1;
    QxAddOn* (*instantiate)(BMessage*) = nullptr;
};

struct Scene
{
    explicit Scene(uint32 layers, int32 side = kSide)
        : input((size_t)side * side), output(input.size()), distances(201), profile(201)
    {
        std::mt19937 random(5);
        for (uint32& pixel : input)
            pixel = random() | 0xFF000000;
        matter = std::make_unique<Matter>(input.data(), output.data(), side, side, 200, &distances);
        matter->SetLayerState(layers);
        matter->RenderClay(matter->ImageBounds());
    }

    std::vector<uint32> input, output;
    IMP_Distances distances;
    DecayFunction profile;
    std::unique_ptr<Matter> matter;
};

// Applies the tool at points spread over the middle of the picture. With
// stroke, each Operation is one drag step of a warp tool: a dab from a
// quarter of the brush radius to the left (the longest piece the stroke
// cuts a drag into), standing for one 20 ms sample of holding.
void run(benchmark::State& state, const char* name, uint32 layers, BMessage* archive,
         bool largestBrush, bool stroke = false)
{
    Tool tool(name);
    if (tool.instantiate == nullptr) {
        state.SkipWithError("cannot load the add-on");
        return;
    }
    Scene scene(layers);
    if (largestBrush) {
        // Full strength out to distance 200, the distance table's reach.
        scene.profile.SetTop(BPoint(200, 1));
        scene.profile.SetBottom(BPoint(201, 0));
        scene.profile.SetToLinear();
    }
    std::unique_ptr<Transformer> transformer(dynamic_cast<Transformer*>(tool.instantiate(archive)));
    if (!transformer) {
        state.SkipWithError("not a transformer");
        return;
    }
    transformer->SetDecayFunction(&scene.profile);
    transformer->SetMatter(scene.matter.get());
    const float piece = 0.25f * (float)scene.profile.EffectiveLength();
    int32 step = 0;
    for (auto _ : state) {
        float x = 312 + (step * 37) % 400;
        float y = 312 + (step * 53) % 400;
        float values[4] = {x - piece, y, 0.02f, 0};
        BRect r = transformer->Operation(x, y, stroke ? values : nullptr);
        benchmark::DoNotOptimize(r);
        step++;
    }
}

// The full-quality render on release of a stroke of one drag step: the
// step's dab, grown by the brush on every side.
void StrokeRelease(benchmark::State& state, bool largestBrush)
{
    Scene scene(MATTER_LAYER_RUBBER);
    const float radius = largestBrush ? 200 : (float)scene.profile.EffectiveLength();
    int32 step = 0;
    for (auto _ : state) {
        float x = 312 + (step * 37) % 400;
        float y = 312 + (step * 53) % 400;
        BRect r = scene.matter->RenderRubber(
            BRect(x - 1.25f * radius, y - radius, x + radius, y + radius));
        benchmark::DoNotOptimize(r);
        step++;
    }
}

const uint32 kClayLayers = MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE;

void UnTovoDefault(benchmark::State& state)
{
    run(state, "UnTovo", MATTER_LAYER_RUBBER, nullptr, false);
}

void UnTovoLargest(benchmark::State& state)
{
    run(state, "UnTovo", MATTER_LAYER_RUBBER, nullptr, true);
}

void EllipsoidDefault(benchmark::State& state)
{
    run(state, "Ellipsoid", kClayLayers, nullptr, false);
}

// A cap of footprint radius 199: semi-axes 200, pressed to 0.9 of l3.
void EllipsoidLargest(benchmark::State& state)
{
    BMessage archive;
    archive.AddFloat("l1", 200);
    archive.AddFloat("l2", 200);
    archive.AddFloat("l3", 100);
    archive.AddFloat("depth", 90);
    archive.AddFloat("cosinus", 1);
    archive.AddFloat("sinus", 0);
    run(state, "Ellipsoid", kClayLayers, &archive, true);
}

void ScaleneDefault(benchmark::State& state)
{
    run(state, "Scalene", kClayLayers, nullptr, false);
}

// A regular 32-gon of circumradius 200.
void ScaleneLargest(benchmark::State& state)
{
    BMessage archive;
    archive.AddInt32("number_of_verticies", 32);
    for (int32 i = 0; i < 32; i++) {
        char key[32];
        std::snprintf(key, sizeof key, "vertex_%d", (int)i);
        double angle = 2 * M_PI * i / 32;
        archive.AddPoint(key, BPoint(200 * std::cos(angle), 200 * std::sin(angle)));
    }
    run(state, "Scalene", kClayLayers, &archive, true);
}

// A canvas over the whole picture whose pointer is the platform's own: the
// benchmark moves it through the test-input hook, the tool waits for it as
// it does on a real canvas, and the canvas counts the rectangles the tool
// invalidates (the re-rendered pixels it would hand to the window).
class LiveCanvas : public TransformerCanvas
{
public:
    explicit LiveCanvas(BRect image) : m_bounds(image), m_host(image, "host", B_FOLLOW_NONE, 0) {}

    BRect CanvasBounds() const override { return m_bounds; }
    BRect CanvasFrame() const override { return m_bounds; }
    void InvalidateCanvas(BRect r, bool) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_last = r;
        m_count++;
        m_invalidated.notify_all();
    }
    void GetHostMouse(BPoint* where, uint32* buttons) override
    {
        m_host.GetMouse(where, buttons, false);
    }
    bool WaitHostMouse(BPoint* where, uint32* buttons, uint32* changes,
                       bigtime_t timeout) override
    {
        return m_host.WaitForMouse(where, buttons, changes, timeout);
    }

    int64 Count()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_count;
    }
    // Waits (ten seconds at most) for an invalidation after the first seen
    // ones that covers point.
    bool WaitForPixels(int64 seen, BPoint point)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_invalidated.wait_for(lock, std::chrono::seconds(10), [&] {
            return m_count > seen && m_last.Contains(point);
        });
    }

private:
    BRect m_bounds;
    BView m_host;
    std::mutex m_lock;
    std::condition_variable m_invalidated;
    BRect m_last;
    int64 m_count = 0;
};

// Pointer move to re-rendered pixels: a drag held on a side x side picture
// with every layer on, the pointer moved 8 pixels at a time through the
// test-input hook (as the native window's input does), timed until the tool
// has re-rendered and invalidated the pixels under the new position. The
// host view's compose and the window's repaint that follow are not in it.
void move_to_pixels(benchmark::State& state, const char* name)
{
    Tool tool(name);
    if (tool.instantiate == nullptr) {
        state.SkipWithError("cannot load the add-on");
        return;
    }
    const int32 side = (int32)state.range(0);
    Scene scene(MATTER_LAYER_RUBBER | kClayLayers, side);
    std::unique_ptr<Transformer> transformer(
        dynamic_cast<Transformer*>(tool.instantiate(nullptr)));
    if (!transformer) {
        state.SkipWithError("not a transformer");
        return;
    }
    transformer->SetDecayFunction(&scene.profile);
    transformer->SetMatter(scene.matter.get());
    LiveCanvas canvas(scene.matter->ImageBounds());
    transformer->SetView(&canvas);

    const BPoint start(side / 2 - 300, side / 2 - 150);
    BTestInput::SetPointer(start, B_PRIMARY_MOUSE_BUTTON, 0);
    std::thread press([&] { transformer->MouseDown(start.x, start.y); });
    canvas.WaitForPixels(0, start);
    BPoint at = start;
    int64 step = 0;
    for (auto _ : state) {
        step++;
        at = BPoint(start.x + 8 * (step % 64), start.y + 8 * ((step / 64) % 32));
        int64 seen = canvas.Count();
        auto begin = std::chrono::steady_clock::now();
        BTestInput::SetPointer(at, B_PRIMARY_MOUSE_BUTTON, 0);
        if (!canvas.WaitForPixels(seen, at)) {
            state.SkipWithError("the pixels did not follow");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    BTestInput::SetPointer(at, 0, 0);
    press.join();
    transformer->SetView(nullptr);
}

void UnTovoMoveToPixels(benchmark::State& state)
{
    move_to_pixels(state, "UnTovo");
}

void EllipsoidMoveToPixels(benchmark::State& state)
{
    move_to_pixels(state, "Ellipsoid");
}

#define RUBBER_TOOL_BENCHMARKS(tool)                                                               \
    void tool##StepDefault(benchmark::State& state)                                                \
    {                                                                                              \
        run(state, #tool, MATTER_LAYER_RUBBER, nullptr, false, true);                              \
    }                                                                                              \
    void tool##StepLargest(benchmark::State& state)                                                \
    {                                                                                              \
        run(state, #tool, MATTER_LAYER_RUBBER, nullptr, true, true);                               \
    }                                                                                              \
    BENCHMARK(tool##StepDefault)->Unit(benchmark::kMillisecond)->UseRealTime();                    \
    BENCHMARK(tool##StepLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

RUBBER_TOOL_BENCHMARKS(Translate)
RUBBER_TOOL_BENCHMARKS(Move)
RUBBER_TOOL_BENCHMARKS(Twirl)
RUBBER_TOOL_BENCHMARKS(Zoom)
RUBBER_TOOL_BENCHMARKS(Push)
RUBBER_TOOL_BENCHMARKS(Smooth)

void StrokeReleaseDefault(benchmark::State& state)
{
    StrokeRelease(state, false);
}

void StrokeReleaseLargest(benchmark::State& state)
{
    StrokeRelease(state, true);
}

} // namespace

BENCHMARK(UnTovoMoveToPixels)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(EllipsoidMoveToPixels)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(StrokeReleaseDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StrokeReleaseLargest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnTovoDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(UnTovoLargest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EllipsoidDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EllipsoidLargest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScaleneDefault)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ScaleneLargest)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
