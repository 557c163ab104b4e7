// Milliseconds of the host view's work: composing a full 1024 x 768 view with
// a dozen drawers (the update the window gets after a resize), and lighting
// and painting a 160 x 140 clay panel.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <Bitmap.h>
#include <clay/QxDDClay.h>
#include <clay/QxDDClayKnob.h>
#include <host/DrawerCompose.h>
#include <host/QxBitmapView.h>
#include <host/QxDirectDrawer.h>

namespace {

const BRect kView(0, 0, 1023, 767);

// Fills its update (a background, panels, bars).
class Panel : public QxDirectDrawer
{
public:
    Panel(BRect frame, int32 flags, QxColor color)
        : QxDirectDrawer(frame, "panel", flags | QX_WILL_DRAW), m_color(color)
    {
    }
    void DirectDraw(BRect update, BBitmap* target) override
    {
        QxBitmapView::FillRectangle(target, update, m_color, B_OP_COPY);
    }

private:
    QxColor m_color;
};

// A clay panel with a few domes, lit with shadows.
std::unique_ptr<QxDDClay> make_clay_panel(BRect frame, int32 flags)
{
    auto clay = std::make_unique<QxDDClay>(frame, "clay", flags);
    illumination_t il = {0.57735f, 0.57735f, -0.57735f, 1.0f, 1.0f, 1.0f,
                         0.4f,     0.4f,     0.4f,      2.0f, 0.6f};
    material_t m = {1.0f, 1.0f, 0.6f, 40};
    clay->SetIllumination(&il, &m, false);
    clay->SetColor({200, 180, 160, 255});
    clay->SetLayerState(QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
    for (int32 k = 0; k < 5; k++)
        clay->PressOutHemisphere(BPoint(frame.left + 20 + 28 * k, frame.top + 30 + 18 * (k % 3)),
                                 18, 0.6f);
    clay->Render(clay->Frame());
    if (clay->BackingBitmap() != nullptr)
        QxBitmapView::FillRectangleOnAlphaChannel(clay->BackingBitmap(),
                                                  clay->BackingBitmap()->Bounds(), 255);
    return clay;
}

// A background, eight panels with shadows (four of them with backing
// bitmaps), a clay panel and two knobs: twelve drawers.
struct Scene
{
    std::vector<std::unique_ptr<QxDirectDrawer>> owned;
    std::vector<QxDirectDrawer*> drawers;
    BBitmap target{kView, B_RGB32};

    Scene()
    {
        add(std::make_unique<Panel>(kView, 0, QxColor{220, 220, 220, 255}));
        for (int32 k = 0; k < 8; k++) {
            BRect frame(40 + 120 * k, 40 + 60 * (k % 4), 140 + 120 * k, 300 + 60 * (k % 4));
            auto panel = std::make_unique<Panel>(frame, k % 2 ? QX_USE_BACKING_BITMAP : 0,
                                                 QxColor{(uint8)(30 * k), 120, 200, 255});
            panel->SetShadow(8, 0.8f, 0);
            add(std::move(panel));
        }
        add(make_clay_panel(BRect(400, 450, 559, 589), QX_WILL_DRAW));
        add(std::make_unique<QxDDClayKnob>(BPoint(700, 520), 20, "knob", 0));
        add(std::make_unique<QxDDClayKnob>(BPoint(780, 520), 20, "knob", 0));
        // The backing bitmaps are drawn once, as after the first compose.
        QxDrawerCompose::Compose(drawers, kView, &target);
    }
    void add(std::unique_ptr<QxDirectDrawer> drawer)
    {
        drawers.push_back(drawer.get());
        owned.push_back(std::move(drawer));
    }
};

void BM_ComposeFullView(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        QxDrawerCompose::Compose(scene.drawers, kView, &scene.target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeFullView)->Unit(benchmark::kMillisecond);

void BM_ClayRender(benchmark::State& state)
{
    auto clay = make_clay_panel(BRect(0, 0, 159, 139), QX_WILL_DRAW);
    clay->SetLayerState((uint32)state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(clay->Render(clay->Frame()));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClayRender)->Arg(4)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_ClayDirectDraw(benchmark::State& state)
{
    auto clay = make_clay_panel(BRect(0, 0, 159, 139), QX_WILL_DRAW);
    clay->SetLayerState((uint32)state.range(0));
    BBitmap target(BRect(0, 0, 159, 139), B_RGB32);
    for (auto _ : state) {
        clay->DirectDraw(clay->Frame(), &target);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClayDirectDraw)->Arg(4)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
