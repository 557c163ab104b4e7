// The canvas in a window over a document, driven through the platform's
// input: scrolling, scaling and light gestures, tool presses at the right
// image point, the wheel, resizing, and drawing a matter's asynchronous
// renders.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Locker.h>
#include <Matter.h>
#include <TestInput.h>
#include <Transformer.h>
#include <clay/Illumination.h>
#include <host/QxBitmapView.h>

#include "CanvasTestSupport.h"
#include "Deformations.h"
#include "HandlerMessages.h"
#include "HandlerTestSupport.h"
#include "buttons/DDThinSlider.h"
#include "document/DocumentHistory.h"
#include "document/TovoDocument.h"

namespace {

using Step = ScriptedCanvas::Step;

const uint32 kHeld = B_PRIMARY_MOUSE_BUTTON;

std::vector<uint32> pixels_of(BBitmap* bitmap)
{
    const uint32* bits = (const uint32*)bitmap->Bits();
    return std::vector<uint32>(bits, bits + bitmap->BitsLength() / 4);
}

// A drag from where through the offsets (all held), released at the last.
std::vector<Step> drag(BPoint where, std::vector<BPoint> offsets)
{
    std::vector<Step> steps = {{where, kHeld}};
    for (BPoint offset : offsets)
        steps.push_back({where + offset, kHeld});
    steps.push_back({steps.back().where, 0});
    return steps;
}

void scroll_to(CanvasFixture& f, BPoint where)
{
    f.window->Lock();
    f.canvas->ScrollTo(where);
    f.window->Unlock();
}

std::vector<uint32> whats(const std::vector<BMessage>& messages)
{
    std::vector<uint32> result;
    for (const BMessage& message : messages)
        result.push_back(message.what);
    return result;
}

BBitmap* bitmap_of(const BMessage& message)
{
    void* pointer = nullptr;
    message.FindPointer("bitmap", &pointer);
    return (BBitmap*)pointer;
}

} // namespace

// Control + drag moves the image with the pointer, kept inside the bitmap;
// the sliders and the window follow.
TEST(CanvasWindow, ControlDragScrollsWithinTheBitmap)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        struct Case
        {
            std::vector<BPoint> offsets;
            BPoint expected;
        } cases[] = {
            {{BPoint(-10, -5), BPoint(-20, -10)}, BPoint(20, 10)},
            {{BPoint(-500, -500)}, BPoint(150, 100)}, // 299 - 149, 199 - 99
            {{BPoint(30, 30)}, BPoint(0, 0)},
            {{}, BPoint(0, 0)},
        };
        for (const Case& c : cases) {
            scroll_to(f, BPoint(0, 0));
            f.Press(BPoint(60, 60), kHeld, B_CONTROL_KEY, drag(BPoint(60, 60), c.offsets));
            EXPECT_EQ(f.CanvasBounds().LeftTop(), c.expected);
            f.window->Lock();
            EXPECT_EQ(f.horizontal->Value(), c.expected.x);
            EXPECT_EQ(f.vertical->Value(), c.expected.y);
            EXPECT_EQ(f.horizontal->Total(), 299);
            EXPECT_EQ(f.horizontal->Visible(), 149);
            f.window->Unlock();
        }
        // The window shows the scrolled image.
        scroll_to(f, BPoint(0, 0));
        f.Press(BPoint(60, 60), kHeld, B_CONTROL_KEY, drag(BPoint(60, 60), {BPoint(-20, -10)}));
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        rgb_color shown = {};
        ASSERT_EQ(BTestInput::NativeColorAt(f.window, BPoint(5, 20), &shown), B_OK);
        uint32 expected = pixel_at(f.document->GetWorkingBitmap(), 20, 10);
        EXPECT_EQ(shown.red, (expected >> 16) & 0xFF);
        EXPECT_EQ(shown.green, (expected >> 8) & 0xFF);
        EXPECT_EQ(shown.blue, expected & 0xFF);
        EXPECT_FALSE(f.document->IsDirty());
    });
}

TEST(CanvasWindow, ScrollingAnImageThatFitsLeavesItAtTheOrigin)
{
    run_in_application([] {
        CanvasFixture f(100, 80, 150, 100);
        f.Press(BPoint(60, 60), kHeld, B_CONTROL_KEY,
                drag(BPoint(60, 60), {BPoint(-30, -30), BPoint(20, 20)}));
        EXPECT_EQ(f.CanvasBounds().LeftTop(), BPoint(0, 0));
    });
}

// Option + drag: the scale grows by the drag along x + y (by half of it
// downwards), previews while dragging and, on release, hands the final
// image to the window; a drag that ends at the size it started from hands
// nothing.
TEST(CanvasWindow, OptionDragScalesTheSourceImage)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        BBitmap* working = f.document->GetWorkingBitmap();

        f.Press(BPoint(60, 60), kHeld, B_OPTION_KEY, drag(BPoint(60, 60), {}));
        f.Press(BPoint(60, 60), kHeld, B_OPTION_KEY,
                drag(BPoint(60, 60), {BPoint(20, 20), BPoint(0, 0)}));
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        EXPECT_TRUE(f.window->Received().empty());
        EXPECT_EQ(f.canvas->Bitmap(), working);

        // d = 20: 120 %.
        f.Press(BPoint(60, 60), kHeld, B_OPTION_KEY, drag(BPoint(60, 60), {BPoint(10, 10)}));
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        std::vector<BMessage> received = f.window->Received();
        ASSERT_EQ(whats(received),
                  (std::vector<uint32>{TOVO_SET_BITMAP, TOVO_OPTIMAL_WINDOW_SIZE}));
        BBitmap* scaled = bitmap_of(received[0]);
        EXPECT_EQ(scaled, f.canvas->Bitmap());
        EXPECT_EQ(scaled->Bounds(), BRect(0, 0, 358, 238));
        // The canvas keeps to the window: still 149 x 99.
        EXPECT_EQ(f.CanvasFrame(), BRect(5, 20, 154, 119));
        f.TakeScaledBitmap(received[0]);
        EXPECT_NEAR(f.document->ScalePercent(), 100.0 * 358 / 299, 1e-3);
        EXPECT_EQ(f.document->GetWorkingBitmap(), scaled);

        // d = -20 from there: half of it down.
        f.Press(BPoint(60, 60), kHeld, B_OPTION_KEY, drag(BPoint(60, 60), {BPoint(-10, -10)}));
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        received = f.window->Received();
        ASSERT_EQ(received.size(), 4u);
        EXPECT_EQ(bitmap_of(received[2])->Bounds(), BRect(0, 0, 328, 218));
        f.TakeScaledBitmap(received[2]);

        // Never below 1 %; the canvas shrinks to the image and its sliders
        // follow, 4 pixels outside.
        f.Press(BPoint(60, 60), kHeld, B_OPTION_KEY, drag(BPoint(60, 60), {BPoint(-500, -500)}));
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        received = f.window->Received();
        ASSERT_EQ(received.size(), 6u);
        EXPECT_EQ(bitmap_of(received[4])->Bounds(), BRect(0, 0, 2, 1));
        EXPECT_EQ(f.CanvasFrame(), BRect(5, 20, 7, 21));
        f.window->Lock();
        EXPECT_EQ(f.horizontal->Frame(), BRect(5, 25, 7, 26));
        EXPECT_EQ(f.vertical->Frame(), BRect(11, 20, 12, 21));
        f.window->Unlock();
        f.TakeScaledBitmap(received[4]);
        EXPECT_FALSE(f.document->IsDirty());
    });
}

// Shift + drag with the clay on turns the light towards the drag, measured
// from the press point; less than 2.5 pixels does nothing.
TEST(CanvasWindow, ShiftDragMovesTheLight)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        // As the editor window starts: a rubber tool first, whose layer the
        // clay tool then turns into clay.
        f.UseTool("UnTovo");
        f.UseTool("Ellipsoid");
        Matter* matter = f.document->GetMatter();
        ASSERT_TRUE(matter->IsClayEnabled());
        // Some relief for the light to show.
        f.Press(BPoint(60, 60), kHeld, 0, drag(BPoint(60, 60), {}));
        std::vector<uint32> before = pixels_of(f.document->GetWorkingBitmap());

        f.Press(BPoint(60, 60), kHeld, B_SHIFT_KEY, drag(BPoint(60, 60), {BPoint(-25, 0)}));
        illumination_t light = {};
        matter->Illumination(&light, nullptr);
        EXPECT_NEAR(light.light_x, 0.70711, 1e-4);
        EXPECT_NEAR(light.light_y, 0, 1e-6);
        EXPECT_NEAR(light.light_z, -0.70711, 1e-4);
        EXPECT_FALSE(matter->SpeedFlag());
        std::vector<uint32> lit = pixels_of(f.document->GetWorkingBitmap());
        EXPECT_NE(lit, before);

        f.Press(BPoint(60, 60), kHeld, B_SHIFT_KEY, drag(BPoint(60, 60), {BPoint(2, 1)}));
        illumination_t same = {};
        matter->Illumination(&same, nullptr);
        EXPECT_EQ(std::memcmp(&same, &light, sizeof light), 0);
        EXPECT_EQ(pixels_of(f.document->GetWorkingBitmap()), lit);

        // Down and to the right of the press: the light falls from there.
        f.Press(BPoint(60, 60), kHeld, B_SHIFT_KEY, drag(BPoint(60, 60), {BPoint(-10, -20)}));
        matter->Illumination(&light, nullptr);
        const double n = std::sqrt(4.0 * 4 + 8.0 * 8 + 100);
        EXPECT_NEAR(light.light_x, 4 / n, 1e-4);
        EXPECT_NEAR(light.light_y, 8 / n, 1e-4);
        EXPECT_NEAR(light.light_z, -10 / n, 1e-4);
    });
}

// With a rubber tool active Shift belongs to the tool (it reverses it), even
// with the clay shown: the press turns the picture and leaves the light.
TEST(CanvasWindow, ShiftGoesToAnActiveRubberTool)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        f.UseTool("Twirl");
        Matter* matter = f.document->GetMatter();
        matter->EnableLayer(MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
        illumination_t before = {};
        matter->Illumination(&before, nullptr);
        std::vector<rubber_t> rubber(matter->GetRubber(),
                                     matter->GetRubber() + (size_t)matter->RubberIntegerWidth() *
                                                               matter->RubberIntegerHeight());
        f.Press(BPoint(60, 60), kHeld, B_SHIFT_KEY,
                drag(BPoint(60, 60), {BPoint(-25, 0), BPoint(-25, 0)}));
        illumination_t after = {};
        matter->Illumination(&after, nullptr);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
        EXPECT_NE(std::memcmp(matter->GetRubber(), rubber.data(), rubber.size() * sizeof(rubber_t)),
                  0);
    });
}

// A plain press hands the image point (host point - frame + scroll) to the
// clay tool, which stamps there; the document is dirty afterwards.
// Also a quick click whose button is up again before the tool first reads
// the pointer: the press still counts.
TEST(CanvasWindow, PressRunsTheActiveToolAtTheImagePoint)
{
    run_in_application([] {
        for (bool quick : {false, true}) {
            SCOPED_TRACE(quick ? "released before the tool read the pointer" : "held");
            CanvasFixture f(300, 200, 150, 100);
            f.UseTool("Ellipsoid");
            scroll_to(f, BPoint(20, 10));
            Matter* matter = f.document->GetMatter();
            f.Press(BPoint(60, 50), kHeld, 0,
                    quick ? std::vector<Step>{{BPoint(60, 50), 0}} : drag(BPoint(60, 50), {}));
            EXPECT_TRUE(f.document->IsDirty());

            // The highest clay point lies at image point (75, 40): clay point
            // (i, j) sits at (i - 0.5, j - 0.5).
            const float* clay = matter->GetClay();
            const int32 width = matter->ClayIntegerWidth();
            int32 best = 0;
            for (int32 i = 0; i < width * matter->ClayIntegerHeight(); i++)
                if (clay[i] > clay[best])
                    best = i;
            EXPECT_GT(clay[best], 0);
            EXPECT_NEAR(best % width - 0.5, 75, 1.01);
            EXPECT_NEAR(best / width - 0.5, 40, 1.01);
            EXPECT_EQ(clay[150 * width + 250], 0);
        }
    });
}

// The rubber tool follows the drag and partly undoes a twirl under it; the
// picture changes there and the stroke ends in full quality.
TEST(CanvasWindow, DragRunsTheRubberToolAlongThePointer)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        f.UseTool("UnTovo");
        Matter* matter = f.document->GetMatter();
        twirl_strokes(matter);
        matter->RenderRubber(matter->ImageBounds());
        std::vector<uint32> twirled = pixels_of(f.document->GetWorkingBitmap());
        std::vector<rubber_t> before(matter->GetRubber(),
                                     matter->GetRubber() + (size_t)matter->RubberIntegerWidth() *
                                                               matter->RubberIntegerHeight());

        f.Press(BPoint(60, 50), kHeld, 0,
                drag(BPoint(60, 50), {BPoint(10, 5), BPoint(20, 10), BPoint(30, 15)}));
        EXPECT_TRUE(f.document->IsDirty());
        EXPECT_FALSE(matter->SpeedFlag());
        EXPECT_NE(pixels_of(f.document->GetWorkingBitmap()), twirled);
        // Nearer the identity at the image point under the press, (55, 30).
        const int32 border = matter->GetBorderSize();
        const size_t cell = (size_t)(30 + border) * matter->RubberIntegerWidth() + 55 + border;
        const rubber_t* after = matter->GetRubber();
        auto distance = [](rubber_t r, float x, float y) { return std::hypot(r.x - x, r.y - y); };
        EXPECT_LT(distance(after[cell], 55, 30), distance(before[cell], 55, 30));
    });
}

TEST(CanvasWindow, PressWithoutToolDoesNothing)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        std::vector<uint32> before = pixels_of(f.document->GetWorkingBitmap());
        f.Press(BPoint(60, 50), kHeld, 0, drag(BPoint(60, 50), {BPoint(10, 0)}));
        // Shift without clay is a plain press too.
        f.Press(BPoint(60, 50), kHeld, B_SHIFT_KEY, drag(BPoint(60, 50), {BPoint(10, 0)}));
        EXPECT_FALSE(f.document->IsDirty());
        EXPECT_EQ(pixels_of(f.document->GetWorkingBitmap()), before);
    });
}

// Every press of every tool, and every light drag, is one step of the
// history, named for the Edit menu; undoing it gives back the fields as they
// were before the press. The canvas needs nothing from the tools for it.
TEST(CanvasWindow, EveryPressIsOneNamedStepOfTheHistory)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        Matter* matter = f.document->GetMatter();
        // Something for UnTovo to take back.
        f.document->UndoAction("Twirl");
        twirl_strokes(matter);
        ASSERT_TRUE(f.document->EndUndoAction());
        struct Case
        {
            const char* tool;
            uint32 modifiers;
            const char* step;
        } cases[] = {
            {"UnTovo", 0, "UnTovo Stroke"},
            // The warp tools of the shared stroke loop.
            {"Translate", 0, "Translate Stroke"},
            {"Move", 0, "Move Stroke"},
            {"Push", 0, "Push Stroke"},
            {"Twirl", 0, "Twirl Stroke"},
            {"Zoom", 0, "Zoom Stroke"},
            {"Smooth", 0, "Smooth Stroke"},
            // The freeze mask's brushes (Thaw after Freeze has frozen).
            {"Freeze", 0, "Freeze Stroke"},
            {"Thaw", 0, "Thaw Stroke"},
            {"Scalene", 0, "Scalene Stamp"},
            {"Ellipsoid", 0, "Ellipsoid Stamp"},
            {"Ellipsoid", B_SHIFT_KEY, "Light"},
        };
        // As the processing looper does it: the document's lock, then the
        // window's, so that the window never draws a half-rendered image.
        auto step = [&f](bool redo) {
            BAutolock lock(f.document->DocumentLock());
            f.window->Lock();
            bool done = redo ? f.document->RedoStep() : f.document->UndoStep();
            f.window->Unlock();
            return done;
        };
        int32 steps = 1;
        for (const Case& c : cases) {
            f.UseTool(c.tool);
            std::vector<rubber_t> rubber(
                matter->GetRubber(), matter->GetRubber() + (size_t)matter->RubberIntegerWidth() *
                                                               matter->RubberIntegerHeight());
            std::vector<float> clay(matter->GetClay(),
                                    matter->GetClay() + (size_t)matter->ClayIntegerWidth() *
                                                            matter->ClayIntegerHeight());
            f.Press(BPoint(60, 50), kHeld, c.modifiers,
                    drag(BPoint(60, 50), {BPoint(10, 5), BPoint(-30, 15)}));
            steps++;
            EXPECT_EQ(f.document->History()->CountSteps(), steps) << c.step;
            std::unique_ptr<char[]> name(f.document->LastUndoOperation());
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(std::string(name.get()), std::string("Undo ") + c.step);
            EXPECT_TRUE(f.document->IsDirty());

            ASSERT_TRUE(step(false));
            EXPECT_EQ(
                std::memcmp(matter->GetRubber(), rubber.data(), rubber.size() * sizeof(rubber_t)),
                0)
                << c.step;
            EXPECT_EQ(std::memcmp(matter->GetClay(), clay.data(), clay.size() * sizeof(float)), 0)
                << c.step;
            ASSERT_TRUE(step(true));
        }
    });
}

// The wheel scrolls by 40 screen pixels a step (Shift: sideways), Ctrl +
// wheel zooms the view around the pointer and never touches the working
// image; while a gesture holds the document the wheel does nothing.
TEST(CanvasWindow, WheelScrollsAndCtrlWheelZoomsTheView)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        struct Case
        {
            float dx, dy;
            uint32 modifiers;
            BPoint expected;
        } cases[] = {
            {0, 1, 0, BPoint(0, 40)},
            {0, 1, B_SHIFT_KEY, BPoint(40, 40)},
            {0, 10, 0, BPoint(40, 100)},
            {2, -1, 0, BPoint(120, 60)},
            {0, -5, B_SHIFT_KEY, BPoint(0, 60)},
        };
        for (const Case& c : cases) {
            ASSERT_EQ(BTestInput::Wheel(f.window, BPoint(60, 60), c.dx, c.dy, c.modifiers), B_OK);
            ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
            EXPECT_EQ(f.CanvasBounds().LeftTop(), c.expected) << c.dx << " " << c.dy;
        }
        f.window->Lock();
        EXPECT_EQ(f.vertical->Value(), 60);
        f.window->Unlock();

        f.document->DocumentLock()->Lock();
        ASSERT_EQ(BTestInput::Wheel(f.window, BPoint(60, 60), 0, 1), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        f.document->DocumentLock()->Unlock();
        EXPECT_EQ(f.CanvasBounds().LeftTop(), BPoint(0, 60));

        // Up is closer: 150 %, then 200 %, the image point under the pointer
        // staying under it. Nothing is posted, the working image stays.
        BBitmap* working = f.document->GetWorkingBitmap();
        const std::vector<uint32> pixels = pixels_of(working);
        f.window->Lock();
        const BPoint under = f.canvas->ImagePoint(BPoint(60, 60));
        f.window->Unlock();
        ASSERT_EQ(BTestInput::Wheel(f.window, BPoint(60, 60), 0, -1, B_CONTROL_KEY), B_OK);
        ASSERT_EQ(BTestInput::Wheel(f.window, BPoint(60, 60), 0, -1, B_CONTROL_KEY), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        f.window->Lock();
        EXPECT_EQ(f.canvas->ViewScale(), 2.0f);
        EXPECT_EQ(f.canvas->ImagePoint(BPoint(60, 60)), under);
        f.window->Unlock();
        EXPECT_TRUE(f.window->Received().empty());
        EXPECT_EQ(f.canvas->Bitmap(), working);
        EXPECT_EQ(f.document->GetWorkingBitmap(), working);
        EXPECT_EQ(pixels_of(working), pixels);
        // Scrolling at 200 % moves 40 screen pixels, 20 image pixels.
        const BPoint before = f.CanvasBounds().LeftTop();
        ASSERT_EQ(BTestInput::Wheel(f.window, BPoint(60, 60), 0, 1), B_OK);
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        EXPECT_EQ(f.CanvasBounds().LeftTop(), before + BPoint(0, 20));
    });
}

// Zooming in, out, to fit and back changes no bit of the document: the
// working image, the input, the rubber and the clay.
TEST(CanvasWindow, ViewZoomLeavesTheDocumentAsItWas)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        Matter* matter = f.document->GetMatter();
        twirl_strokes(matter);
        matter->RenderRubber(matter->ImageBounds());
        auto snapshot = [&] {
            std::vector<uint8> bytes;
            auto add = [&](const void* data, size_t size) {
                bytes.insert(bytes.end(), (const uint8*)data, (const uint8*)data + size);
            };
            BBitmap* working = f.document->GetWorkingBitmap();
            add(working->Bits(), working->BitsLength());
            add(matter->GetInputImage(),
                (size_t)matter->ImageIntegerWidth() * matter->ImageIntegerHeight() * 4);
            add(matter->GetRubber(), (size_t)matter->RubberIntegerWidth() *
                                         matter->RubberIntegerHeight() * sizeof(rubber_t));
            add(matter->GetClay(),
                (size_t)matter->ClayIntegerWidth() * matter->ClayIntegerHeight() * sizeof(float));
            return bytes;
        };
        const std::vector<uint8> before = snapshot();
        const BRect frame = f.CanvasFrame();
        f.window->Lock();
        for (int32 i = 0; i < 4; i++)
            f.canvas->ZoomIn(BPoint(60, 60));
        EXPECT_EQ(f.canvas->ViewScale(), 4.0f);
        f.canvas->Invalidate();
        f.window->Unlock();
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        f.window->Lock();
        for (int32 i = 0; i < 8; i++)
            f.canvas->ZoomOut(BPoint(30, 30));
        EXPECT_EQ(f.canvas->ViewScale(), 0.25f);
        // The canvas shrinks to the image shown: 75 x 50 pixels.
        EXPECT_EQ(f.canvas->Frame(), BRect(5, 20, 79, 69));
        f.canvas->SetViewScale(f.canvas->FitScale(), BPoint(5, 20));
        f.canvas->SetViewScale(1, BPoint(5, 20));
        f.window->Unlock();
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        EXPECT_EQ(f.CanvasFrame(), frame);
        EXPECT_EQ(f.CanvasBounds().LeftTop(), BPoint(0, 0));
        EXPECT_TRUE(snapshot() == before);
        EXPECT_TRUE(f.window->Received().empty());
    });
}

// The same stroke in image coordinates, made with the pointer at 25 % and at
// 400 % view scale (and at 100 %), leaves the same rubber: the tool is given
// the same image points whatever the view.
TEST(CanvasWindow, ToolStrokesLandAtTheSameImagePointsAtAnyViewScale)
{
    // Multiples of 4, so that the pointer at 25 % reaches them exactly.
    const std::vector<BPoint> stroke = {BPoint(112, 76), BPoint(120, 80), BPoint(128, 84),
                                        BPoint(136, 88), BPoint(140, 92)};
    std::vector<std::vector<rubber_t>> results;
    for (float scale : {0.25f, 4.0f, 1.0f}) {
        run_in_application([&] {
            CanvasFixture f(300, 200, 150, 100);
            f.UseTool("UnTovo");
            Matter* matter = f.document->GetMatter();
            twirl_strokes(matter);
            std::vector<Step> steps;
            f.window->Lock();
            f.canvas->SetViewScale(scale, BPoint(5, 20));
            if (scale > 1)
                f.canvas->ScrollTo(BPoint(108, 72));
            for (BPoint point : stroke)
                steps.push_back({f.canvas->ImageToView(point), kHeld});
            EXPECT_TRUE(f.canvas->Frame().Contains(steps.front().where)) << scale;
            f.window->Unlock();
            steps.push_back({steps.back().where, 0});
            f.Press(steps.front().where, kHeld, 0, steps);
            results.emplace_back(matter->GetRubber(),
                                 matter->GetRubber() + (size_t)matter->RubberIntegerWidth() *
                                                           matter->RubberIntegerHeight());
        });
    }
    ASSERT_EQ(results.size(), 3u);
    auto same = [](const std::vector<rubber_t>& a, const std::vector<rubber_t>& b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(rubber_t)) == 0;
    };
    EXPECT_TRUE(same(results[0], results[1])) << "25 % against 400 %";
    EXPECT_TRUE(same(results[0], results[2])) << "25 % against 100 %";
}

// Resizing the window fits the canvas to it, never beyond the image, with
// the sliders 4 pixels outside; the scroll position stays inside.
TEST(CanvasWindow, ResizingFitsTheCanvasAndItsSliders)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        scroll_to(f, BPoint(150, 100));
        struct Case
        {
            float width, height;
            BRect canvas, horizontal, vertical;
            BPoint scroll;
        } cases[] = {
            // 600 - 182 - 5 = 413 > 299: the image's width.
            {600, 400, BRect(5, 20, 304, 219), BRect(5, 223, 304, 224), BRect(308, 20, 309, 219),
             BPoint(0, 0)},
            {250, 120, BRect(5, 20, 68, 111), BRect(5, 115, 68, 116), BRect(72, 20, 73, 111),
             BPoint(0, 0)},
        };
        for (const Case& c : cases) {
            f.window->Lock();
            f.window->ResizeTo(c.width, c.height);
            f.window->Unlock();
            ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
            EXPECT_EQ(f.CanvasFrame(), c.canvas);
            f.window->Lock();
            EXPECT_EQ(f.horizontal->Frame(), c.horizontal);
            EXPECT_EQ(f.vertical->Frame(), c.vertical);
            EXPECT_EQ(f.horizontal->Visible(), c.canvas.Width());
            f.window->Unlock();
            EXPECT_EQ(f.CanvasBounds().LeftTop(), c.scroll);
        }
    });
}

// A render of the matter's looper reaches the window through the canvas.
TEST(CanvasWindow, AsynchronousRendersDrawThroughTheCanvas)
{
    run_in_application([] {
        CanvasFixture f(300, 200, 150, 100);
        f.UseTool("UnTovo");
        f.UseTool("Ellipsoid");
        Matter* matter = f.document->GetMatter();
        ASSERT_TRUE(matter->IsClayEnabled());
        float* clay = matter->GetClay();
        const int32 width = matter->ClayIntegerWidth();
        for (int32 y = 20; y < 60; y++)
            for (int32 x = 20; x < 60; x++)
                clay[y * width + x] = 20 - std::hypot(x - 40.0f, y - 40.0f) / 2;
        matter->RenderAsync(matter->ImageBounds());
        matter->WaitForRenderingCompletes();
        EXPECT_TRUE(matter->PendingDrawRect().IsValid());
        matter->DrawIfNeeded(f.canvas);
        EXPECT_FALSE(matter->PendingDrawRect().IsValid());
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        const BPoint probes[] = {BPoint(30, 30), BPoint(45, 38), BPoint(0, 0)};
        for (BPoint probe : probes) {
            rgb_color shown = {};
            ASSERT_EQ(BTestInput::NativeColorAt(f.window, probe + BPoint(5, 20), &shown), B_OK);
            uint32 expected = pixel_at(f.document->GetWorkingBitmap(), probe.x, probe.y);
            EXPECT_EQ(shown.red, (expected >> 16) & 0xFF);
            EXPECT_EQ(shown.green, (expected >> 8) & 0xFF);
            EXPECT_EQ(shown.blue, expected & 0xFF);
        }
    });
}

// Figures for the notes, not limits: how long after a pointer move the
// native window shows the drag's new pixels, for a rubber and a clay drag on
// pictures of 1024 and 4096 pixels a side. The move goes in through the
// native window, as a real one does; the time runs until the pixel the
// drag reaches first shows a new colour there. The test itself only asks
// that the pixels follow at all.
TEST(CanvasWindow, DragPixelsFollowThePointer)
{
    run_in_application([] {
        for (int32 side : {1024, 4096}) {
            for (const char* tool : {"Translate", "Ellipsoid"}) {
                CanvasFixture f(side, side, 600, 400);
                f.UseTool(tool);
                const bool clay = std::strcmp(tool, "Ellipsoid") == 0;
                // Host coordinates: the canvas lies at (5, 20). The rubber
                // drag's pointer stays on the picture's vertical grid lines
                // (every 16 pixels), which it moves away from under it.
                BPoint at(5 + 96, 220);
                ASSERT_EQ(BTestInput::MouseDown(f.window, at, B_PRIMARY_MOUSE_BUTTON, 0), B_OK);
                ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
                std::vector<double> delays;
                for (int32 step = 0; step < 12; step++) {
                    at.x += clay ? 40 : 32;
                    // A clay drag changes the pixels ahead of its last stamp
                    // first (the ridge's rim); a rubber drag under the
                    // pointer.
                    const BPoint probe = clay ? at + BPoint(18, 0) : at;
                    rgb_color before = {};
                    ASSERT_EQ(BTestInput::NativeColorAt(f.window, probe, &before), B_OK);
                    auto start = std::chrono::steady_clock::now();
                    ASSERT_EQ(BTestInput::MouseMoved(f.window, at, B_PRIMARY_MOUSE_BUTTON, 0),
                              B_OK);
                    bool followed = false;
                    while (!followed &&
                           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
                        rgb_color now = {};
                        ASSERT_EQ(BTestInput::NativeColorAt(f.window, probe, &now), B_OK);
                        followed = now.red != before.red || now.green != before.green ||
                                   now.blue != before.blue;
                    }
                    ASSERT_TRUE(followed) << tool << " " << side << " step " << step;
                    delays.push_back(std::chrono::duration<double, std::milli>(
                                         std::chrono::steady_clock::now() - start)
                                         .count());
                }
                ASSERT_EQ(BTestInput::MouseUp(f.window, at, 0, 0), B_OK);
                ASSERT_TRUE(f.canvas->WaitForPresses(1));
                ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
                std::sort(delays.begin(), delays.end());
                std::printf("%s drag on %d x %d: move to native pixels %.2f ms median, "
                            "%.2f ms at most (%zu moves)\n",
                            tool, (int)side, (int)side, delays[delays.size() / 2], delays.back(),
                            delays.size());
            }
        }
    });
}

namespace {

// The canvas drawn into a bitmap of the host's size, window locked.
std::unique_ptr<BBitmap> draw_canvas(CanvasFixture& f)
{
    auto target = std::make_unique<BBitmap>(f.host->Bounds(), B_RGB32);
    std::memset(target->Bits(), 0, (size_t)target->BitsLength());
    f.window->Lock();
    f.canvas->DirectDraw(f.canvas->Frame(), target.get());
    f.window->Unlock();
    return target;
}

// Everything of the document the overlays could touch.
struct DocumentBits
{
    explicit DocumentBits(TovoDocument* document)
    {
        Matter* m = document->GetMatter();
        const size_t cells = (size_t)m->RubberIntegerWidth() * m->RubberIntegerHeight();
        const size_t pixels = (size_t)m->ImageIntegerWidth() * m->ImageIntegerHeight();
        rubber.assign((const uint8*)m->GetRubber(), (const uint8*)(m->GetRubber() + cells));
        if (m->GetFreezeMask() != nullptr)
            mask.assign(m->GetFreezeMask(), m->GetFreezeMask() + pixels);
        output.assign(m->GetOutputImage(), m->GetOutputImage() + pixels);
        input.assign(m->GetInputImage(), m->GetInputImage() + pixels);
        intermediate.assign(m->GetIntermediateImage(), m->GetIntermediateImage() + pixels);
    }
    bool operator==(const DocumentBits&) const = default;

    std::vector<uint8> rubber, mask;
    std::vector<uint32> output, input, intermediate;
};

} // namespace

// The freeze mask's red and the mesh are drawn over the picture, at any view
// zoom, and change no bit of the document; the mask's red can be hidden.
TEST(CanvasWindow, OverlaysChangeNothingOfTheDocument)
{
    CanvasFixture f(200, 160, 200, 160);
    Matter* matter = f.document->GetMatter();
    twirl_strokes(matter);
    matter->RenderAll();
    uint8* mask = matter->FreezeMask();
    for (int32 y = 60; y < 100; y++)
        for (int32 x = 120; x < 160; x++)
            mask[y * 200 + x] = 255;
    const DocumentBits before(f.document);
    const BPoint origin = f.CanvasFrame().LeftTop();
    auto at = [&](BBitmap* b, int32 x, int32 y) {
        return pixel_at(b, (int32)origin.x + x, (int32)origin.y + y);
    };

    std::unique_ptr<BBitmap> plain = draw_canvas(f);
    EXPECT_EQ(at(plain.get(), 10, 10), pixel_at(f.document->GetWorkingBitmap(), 10, 10));
    // Frozen: redder than the picture.
    const uint32 frozen = at(plain.get(), 140, 80);
    const uint32 picture = pixel_at(f.document->GetWorkingBitmap(), 140, 80);
    EXPECT_GT((frozen >> 16) & 0xFF, (picture >> 16) & 0xFF);
    EXPECT_LT(frozen & 0xFF, (picture & 0xFF) + 1);

    f.window->Lock();
    f.canvas->Overlay().SetFreezeShown(false);
    f.canvas->Overlay().SetMeshShown(true);
    f.window->Unlock();
    std::unique_ptr<BBitmap> mesh = draw_canvas(f);
    EXPECT_EQ(at(mesh.get(), 140, 80), picture) << "the mask hidden";
    // The mesh crosses a corner far from the twirl at 31/32 image pixels:
    // the pixels between two lines are the picture's, the line's are not.
    int32 lines = 0;
    for (int32 x = 0; x < 200; x++)
        lines += at(mesh.get(), x, 5) != pixel_at(f.document->GetWorkingBitmap(), x, 5);
    EXPECT_GE(lines, 5);
    EXPECT_LE(lines, 14);

    // Zoomed out and in, the lines stay.
    for (float scale : {0.25f, 4.0f}) {
        f.window->Lock();
        f.canvas->SetViewScale(scale, origin);
        f.window->Unlock();
        std::unique_ptr<BBitmap> zoomed = draw_canvas(f);
        std::unique_ptr<BBitmap> bare;
        f.window->Lock();
        f.canvas->Overlay().SetMeshShown(false);
        f.window->Unlock();
        bare = draw_canvas(f);
        f.window->Lock();
        f.canvas->Overlay().SetMeshShown(true);
        f.window->Unlock();
        int32 differing = 0;
        for (int32 x = 0; x < 150; x++)
            differing += at(zoomed.get(), x, 2) != at(bare.get(), x, 2);
        EXPECT_GT(differing, 2) << scale;
    }
    EXPECT_TRUE(DocumentBits(f.document) == before);
}

// Before and after: the source picture shows through the same view in place
// of the result, without a render; switching back shows the result again.
TEST(CanvasWindow, TheOriginalShowsWithoutTouchingTheResult)
{
    CanvasFixture f(200, 160, 200, 160);
    Matter* matter = f.document->GetMatter();
    twirl_strokes(matter);
    matter->RenderAll();
    const DocumentBits before(f.document);
    const BPoint origin = f.CanvasFrame().LeftTop();
    BBitmap* input = f.document->GetInputBitmap();
    ASSERT_NE(input, nullptr);

    f.window->Lock();
    f.canvas->SetOriginalShown(true);
    f.window->Unlock();
    std::unique_ptr<BBitmap> original = draw_canvas(f);
    int32 wrong = 0, deformed = 0;
    for (int32 y = 0; y < 160; y += 3)
        for (int32 x = 0; x < 200; x += 3) {
            const uint32 shown = pixel_at(original.get(), (int32)origin.x + x, (int32)origin.y + y);
            wrong += shown != pixel_at(input, x, y);
            deformed += pixel_at(input, x, y) != pixel_at(f.document->GetWorkingBitmap(), x, y);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(deformed, 100) << "the twirl shows in the result";

    f.window->Lock();
    f.canvas->SetOriginalShown(false);
    f.window->Unlock();
    std::unique_ptr<BBitmap> result = draw_canvas(f);
    for (int32 y = 0; y < 160; y += 7)
        for (int32 x = 0; x < 200; x += 7)
            ASSERT_EQ(pixel_at(result.get(), (int32)origin.x + x, (int32)origin.y + y),
                      pixel_at(f.document->GetWorkingBitmap(), x, y));
    EXPECT_TRUE(DocumentBits(f.document) == before);
}
