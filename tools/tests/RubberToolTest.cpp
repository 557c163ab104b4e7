// The warp tools (Translate, Move, Twirl, Zoom, Push, Smooth) loaded from the
// application folder and driven through scripted drags on a real matter: the
// pointer goes through the platform's pointer hook and the host view's
// GetMouse, as a canvas's does.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include <DecayFunction.h>
#include <InterfaceDefs.h>

#include "ToolTestSupport.h"

namespace {

const char* const kRubberTools[] = {"Translate", "Move", "Twirl", "Zoom", "Push", "Smooth"};

// A tool of one add-on on an identity matter of 160 x 120, brush radius 12.
struct RubberScene : ToolMatter
{
    explicit RubberScene(const char* name, float radius = 12)
        : ToolMatter(160, 120, MATTER_LAYER_RUBBER), file(name), profile(flat_profile(radius))
    {
        matter->SetSpeedFlag(true);
        matter->RenderRubber(matter->ImageBounds());
        matter->SetSpeedFlag(false);
        before = output;
        tool = file.Make();
        if (tool == nullptr)
            return;
        tool->SetDecayFunction(profile.get());
        tool->SetMatter(matter.get());
    }

    // A drag through the points (image coordinates, the canvas showing the
    // image at the host's origin), the button released at the last one.
    void Drag(std::vector<BPoint> points, uint32 modifiers = 0, float pressure = 1)
    {
        canvas = std::make_unique<ScriptedCanvas>(BRect(0, 0, 159, 119), BRect(0, 0, 159, 119),
                                                  modifiers);
        canvas->matter = matter.get();
        std::vector<ScriptedCanvas::Step> steps;
        for (size_t i = 0; i < points.size(); i++)
            steps.push_back(
                {points[i].x, points[i].y, i + 1 < points.size() ? 1u : 0u, pressure});
        canvas->Script(steps);
        tool->SetView(canvas.get());
        tool->MouseDown(points[0].x, points[0].y);
    }

    // A press held still at p for samples samples.
    void Hold(BPoint p, int samples, uint32 modifiers = 0)
    {
        Drag(std::vector<BPoint>(samples + 1, p), modifiers);
    }

    // The displacement of cell (x, y): where its content comes from, minus
    // the cell.
    float ShiftX(int32 x, int32 y) { return Cell(x, y).x - x; }
    float ShiftY(int32 x, int32 y) { return Cell(x, y).y - y; }

    LoadedTool file;
    std::unique_ptr<DecayFunction> profile;
    std::unique_ptr<Transformer> tool;
    std::unique_ptr<ScriptedCanvas> canvas;
    std::vector<uint32> before;
};

} // namespace

TEST(RubberTools, InfoAndArchive)
{
    for (const char* name : kRubberTools) {
        SCOPED_TRACE(name);
        LoadedTool file(name);
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        BMessage* info = *file.info;
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->GetString("Name", ""), name);
        EXPECT_EQ(info->GetInt32("Flags", 0), 1);
        EXPECT_TRUE(info->GetBool("HasEditor", false));
        EXPECT_EQ(std::string(info->GetString("Signature", "")).rfind("x-plek-tovo-", 0), 0u);
        EXPECT_GT(strlen(info->GetString("Help", "")), 10u);

        // The strength survives an archive; out of its range it is clamped,
        // missing it keeps the default.
        std::unique_ptr<Transformer> tool = file.Make();
        ASSERT_NE(tool, nullptr);
        BMessage defaults;
        EXPECT_EQ(tool->Archive(&defaults, true), 0);
        float standard = -1;
        ASSERT_EQ(defaults.FindFloat("strength", &standard), B_OK);
        EXPECT_GT(standard, 0);
        EXPECT_TRUE(defaults.HasData("windowframe", B_ANY_TYPE));
        struct Case
        {
            float given, kept;
        } cases[] = {{37.5f, 37.5f}, {250, 100}, {-3, 0}, {NAN, standard}};
        for (const Case& c : cases) {
            BMessage archive;
            archive.AddFloat("strength", c.given);
            std::unique_ptr<Transformer> copy = file.Make(&archive);
            BMessage again;
            copy->Archive(&again, true);
            EXPECT_EQ(again.GetFloat("strength", -1), c.kept) << c.given;
        }
        std::unique_ptr<Transformer> plain = file.Make(nullptr);
        BMessage empty;
        plain->UnArchive(&empty);
        BMessage kept;
        plain->Archive(&kept, true);
        EXPECT_EQ(kept.GetFloat("strength", -1), standard);
    }
}

// Presses with another button or outside the image do nothing: no stroke,
// the speed flag as it was, the picture unchanged.
TEST(RubberTools, PressesThatDoNothing)
{
    struct Case
    {
        const char* name;
        float x, y;
        uint32 buttons;
    } cases[] = {
        {"secondary button", 40, 30, 2},
        {"no button", 40, 30, 0},
        {"left of the image", -1, 30, 1},
        {"below the image", 40, 120, 1},
    };
    for (const char* name : kRubberTools) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << name << ": " << c.name);
            RubberScene scene(name);
            ASSERT_NE(scene.tool, nullptr);
            scene.matter->SetSpeedFlag(true);
            ScriptedCanvas canvas(BRect(0, 0, 159, 119), BRect(0, 0, 159, 119));
            canvas.Script({{c.x, c.y, c.buttons}, {c.x + 20, c.y, c.buttons}, {c.x + 20, c.y, 0}});
            scene.tool->SetView(&canvas);
            scene.tool->MouseDown(c.x, c.y);
            EXPECT_TRUE(scene.matter->SpeedFlag());
            EXPECT_TRUE(canvas.invalidated.empty());
            EXPECT_EQ(scene.output, scene.before);
        }
    }
}

// Every tool strokes fast and renders the stroke's area once more in full
// quality on release; the rest of the picture is untouched.
TEST(RubberTools, StrokeRunsFastAndEndsInFullQuality)
{
    for (const char* name : kRubberTools) {
        SCOPED_TRACE(name);
        RubberScene scene(name);
        ASSERT_NE(scene.tool, nullptr);
        if (std::string(name) == "Smooth") {
            std::mt19937 random(5);
            std::uniform_real_distribution<float> jitter(-2, 2);
            for (int32 y = -200; y < 320; y++)
                for (int32 x = -200; x < 360; x++)
                    scene.Cell(x, y) = rubber_t{x + jitter(random), y + jitter(random)};
        }
        scene.Drag({{60, 60}, {70, 60}, {80, 62}, {80, 62}});
        ASSERT_GE(scene.canvas->speedFlags.size(), 4u);
        EXPECT_FALSE(scene.canvas->speedFlags[0]);
        for (size_t i = 1; i < scene.canvas->speedFlags.size(); i++)
            EXPECT_TRUE(scene.canvas->speedFlags[i]) << i;
        EXPECT_FALSE(scene.matter->SpeedFlag());
        ASSERT_FALSE(scene.canvas->invalidated.empty());
        BRect last = scene.canvas->invalidated.back();
        for (const BRect& r : scene.canvas->invalidated)
            EXPECT_TRUE(last.Contains(r)) << "the final render covers every dab";

        ToolMatter reference(160, 120, MATTER_LAYER_RUBBER);
        std::copy(scene.matter->GetRubber(),
                  scene.matter->GetRubber() +
                      scene.matter->RubberIntegerWidth() * scene.matter->RubberIntegerHeight(),
                  reference.matter->GetRubber());
        reference.matter->RenderRubber(reference.matter->ImageBounds());
        int changed = 0;
        for (int32 y = 0; y < 120; y++) {
            for (int32 x = 0; x < 160; x++) {
                if (last.Contains(BPoint(x, y))) {
                    EXPECT_EQ(scene.Out(x, y), reference.Out(x, y)) << x << ", " << y;
                    changed += scene.Out(x, y) != scene.before[(size_t)y * 160 + x];
                } else {
                    ASSERT_EQ(scene.Out(x, y), scene.before[(size_t)y * 160 + x]) << x << ", " << y;
                }
            }
        }
        EXPECT_GT(changed, 50);
    }
}

// Dragging right: Translate takes the content along (cells on the path take
// it from behind them), Push moves it to the left of travel (up, so cells
// take it from below) and with Shift to the right; Move brings the content
// of the press point to the release point.
TEST(RubberTools, DirectionOfTheStroke)
{
    struct Case
    {
        const char* tool;
        uint32 modifiers;
        // The sign of the displacement along x and y on the path's middle.
        int signX, signY;
    } cases[] = {
        {"Translate", 0, -1, 0},
        {"Push", 0, 0, 1},
        {"Push", B_SHIFT_KEY, 0, -1},
        {"Move", 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << (c.modifiers ? " with Shift" : ""));
        RubberScene scene(c.tool);
        ASSERT_NE(scene.tool, nullptr);
        scene.Drag({{50, 60}, {56, 60}, {62, 60}, {68, 60}, {74, 60}, {80, 60}, {80, 60}},
                   c.modifiers);
        for (int32 x = 58; x <= 72; x += 2) {
            float sx = scene.ShiftX(x, 60), sy = scene.ShiftY(x, 60);
            if (c.signX != 0)
                EXPECT_GT(c.signX * sx, 0.3f) << x;
            else
                EXPECT_NEAR(sx, 0, 0.05f) << x;
            if (c.signY != 0)
                EXPECT_GT(c.signY * sy, 0.3f) << x;
            else
                EXPECT_NEAR(sy, 0, 0.05f) << x;
        }
        // Far from the path nothing moved.
        EXPECT_EQ(scene.ShiftX(65, 90), 0);
        EXPECT_EQ(scene.ShiftY(65, 90), 0);
    }
}

// Move drags the content with the pointer: with full strength and a flat
// brush the content of the press point ends up under the release point.
TEST(RubberTools, MoveCarriesThePressPointToTheRelease)
{
    RubberScene scene("Move");
    ASSERT_NE(scene.tool, nullptr);
    scene.Drag({{50, 60}, {56, 60}, {62, 60}, {68, 60}, {68, 60}});
    EXPECT_NEAR(scene.Cell(68, 60).x, 50, 1e-3);
    EXPECT_NEAR(scene.Cell(68, 60).y, 60, 1e-3);
}

// Held still, Twirl turns clockwise on the screen (a cell right of the
// centre takes its content from above it) and with Shift anticlockwise;
// Zoom bloats (cells take content from nearer the centre) and with Shift
// puckers. Translate, Move, Push and Smooth do nothing while the pointer
// rests.
TEST(RubberTools, HoldingStill)
{
    struct Case
    {
        const char* tool;
        uint32 modifiers;
        // The sign of the displacement of the cell 6 right of the centre,
        // along x and y; 0, 0 for a tool that does nothing.
        int signX, signY;
    } cases[] = {
        {"Twirl", 0, 0, -1},         {"Twirl", B_SHIFT_KEY, 0, 1}, {"Zoom", 0, -1, 0},
        {"Zoom", B_SHIFT_KEY, 1, 0}, {"Translate", 0, 0, 0},       {"Move", 0, 0, 0},
        {"Push", 0, 0, 0},           {"Smooth", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << (c.modifiers ? " with Shift" : ""));
        RubberScene scene(c.tool);
        ASSERT_NE(scene.tool, nullptr);
        scene.Hold(BPoint(80, 60), 4, c.modifiers);
        float sx = scene.ShiftX(86, 60), sy = scene.ShiftY(86, 60);
        if (c.signX == 0 && c.signY == 0) {
            EXPECT_EQ(scene.output, scene.before);
            EXPECT_EQ(sx, 0);
            EXPECT_EQ(sy, 0);
            continue;
        }
        if (c.signX != 0)
            EXPECT_GT(c.signX * sx, 0.05f);
        else
            EXPECT_LT(std::fabs(sx), std::fabs(sy));
        if (c.signY != 0)
            EXPECT_GT(c.signY * sy, 0.05f);
        else
            EXPECT_LT(std::fabs(sy), 1e-3);
    }
}

// The hold tools act at their rate per second of the time a dab stands for:
// at the defaults Twirl turns 180 degrees a second and Zoom magnifies the
// centre by 1.6 a second. One Operation resting for half a second (values
// from, seconds, reverse) on a flat brush gives the primitive's exact
// source positions.
TEST(RubberTools, RatePerSecond)
{
    {
        RubberScene scene("Twirl");
        ASSERT_NE(scene.tool, nullptr);
        float values[4] = {80, 60, 0.5f, 0};
        scene.tool->Operation(80, 60, values);
        // A quarter turn clockwise: the cell right of the centre shows what
        // lay above it.
        EXPECT_NEAR(scene.Cell(86, 60).x, 80, 1e-3);
        EXPECT_NEAR(scene.Cell(86, 60).y, 54, 1e-3);
        values[3] = 1;
        scene.tool->Operation(80, 60, values);
        EXPECT_NEAR(scene.Cell(86, 60).x, 86, 1e-3);
        EXPECT_NEAR(scene.Cell(86, 60).y, 60, 1e-3);
    }
    {
        RubberScene scene("Zoom");
        ASSERT_NE(scene.tool, nullptr);
        float values[4] = {80, 60, 1, 0};
        scene.tool->Operation(80, 60, values);
        EXPECT_NEAR(scene.Cell(88, 60).x, 80 + 8 / 1.6f, 1e-3);
        EXPECT_NEAR(scene.Cell(80, 52).y, 60 - 8 / 1.6f, 1e-3);
    }
}

// A fast drag, one sample across 60 pixels with a brush of radius 12, moves
// the content all along the path as evenly as the same drag taken in small
// samples: the path is cut into dabs at most a quarter of the radius apart.
TEST(RubberTools, NoGapsAlongAFastDrag)
{
    struct Case
    {
        const char* tool;
        bool alongX;
    } cases[] = {{"Translate", true}, {"Push", false}, {"Move", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        RubberScene fast(c.tool), slow(c.tool);
        ASSERT_NE(fast.tool, nullptr);
        fast.Drag({{40, 60}, {100, 60}, {100, 60}});
        std::vector<BPoint> small;
        for (float x = 40; x <= 100; x += 3)
            small.push_back(BPoint(x, 60));
        small.push_back(BPoint(100, 60));
        slow.Drag(small);
        float least = 1e9f, steepest = 0, previous = NAN;
        for (int32 x = 52; x <= 88; x++) {
            float f = c.alongX ? fast.ShiftX(x, 60) : fast.ShiftY(x, 60);
            float s = c.alongX ? slow.ShiftX(x, 60) : slow.ShiftY(x, 60);
            least = std::fmin(least, std::fabs(f));
            if (!std::isnan(previous))
                steepest = std::fmax(steepest, std::fabs(f - previous));
            previous = f;
            EXPECT_NEAR(f, s, 0.1f + 0.1f * std::fabs(s)) << x;
        }
        EXPECT_GT(least, 0.5f);
        // Move's content follows the pointer dab by dab: with a flat brush
        // each dab shifts a disc by its step, so the field rises in stairs no
        // higher than the spacing (a quarter of the radius, 3 here); one dab
        // for the whole jump would leave a step of 11.
        EXPECT_LE(steepest, 3.5f) << "no steps between dabs";
    }
}

// Smoothing over a jagged warp lowers its roughness along the stroke and
// leaves the rubber away from it as it was.
TEST(RubberTools, SmoothLowersTheRoughness)
{
    RubberScene scene("Smooth", 10);
    ASSERT_NE(scene.tool, nullptr);
    std::mt19937 random(9);
    std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
    for (int32 y = -200; y < 320; y++)
        for (int32 x = -200; x < 360; x++)
            scene.Cell(x, y) = rubber_t{x + jitter(random), y + jitter(random)};
    auto roughness = [&](int32 top, int32 bottom) {
        double sum = 0;
        for (int32 y = top; y < bottom; y++) {
            for (int32 x = 50; x < 110; x++) {
                float dx = scene.ShiftX(x, y) - scene.ShiftX(x + 1, y);
                float dy = scene.ShiftY(x, y) - scene.ShiftY(x, y + 1);
                sum += dx * dx + dy * dy;
            }
        }
        return sum;
    };
    const double before = roughness(56, 64);
    const double away = roughness(90, 100);
    const rubber_t far = scene.Cell(80, 95);
    scene.Drag({{40, 60}, {60, 60}, {80, 60}, {100, 60}, {120, 60}, {120, 60}});
    EXPECT_LT(roughness(56, 64), 0.3 * before);
    EXPECT_EQ(roughness(90, 100), away);
    EXPECT_EQ(scene.Cell(80, 95).x, far.x);
}

// A frozen disc stops every warp tool: a stroke across it leaves each frozen
// cell's rubber as it was, bit for bit, while the free cells along the path
// move; once thawed the same stroke moves the disc too.
TEST(RubberTools, FrozenCellsNeverMove)
{
    const char* const tools[] = {"Translate", "Move", "Twirl", "Zoom", "Push", "Smooth", "UnTovo"};
    for (const char* name : tools) {
        SCOPED_TRACE(name);
        for (bool frozen : {true, false}) {
            RubberScene scene(name, 14);
            ASSERT_NE(scene.tool, nullptr);
            // A rough warp, so that Smooth and UnTovo have something to undo.
            std::mt19937 random(5);
            std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
            for (int32 y = 30; y < 90; y++)
                for (int32 x = 30; x < 110; x++)
                    scene.Cell(x, y) = rubber_t{x + jitter(random), y + jitter(random)};
            if (frozen) {
                uint8* mask = scene.matter->FreezeMask();
                ASSERT_NE(mask, nullptr);
                for (int32 y = 0; y < 120; y++)
                    for (int32 x = 0; x < 160; x++)
                        if ((x - 70) * (x - 70) + (y - 60) * (y - 60) <= 64)
                            mask[y * 160 + x] = 255;
                scene.matter->FreezeMask()[60 * 160 + 50] = 0;
            } else {
                scene.matter->FreezeAll();
                scene.matter->ThawAll();
                EXPECT_EQ(scene.matter->GetFreezeMask(), nullptr);
            }
            std::vector<rubber_t> before;
            for (int32 y = 0; y < 120; y++)
                for (int32 x = 0; x < 160; x++)
                    before.push_back(scene.Cell(x, y));
            std::vector<BPoint> path;
            for (float x = 50; x <= 90; x += 4)
                path.push_back({x, 60});
            for (int i = 0; i < 4; i++)
                path.push_back({90, 60});
            scene.Drag(path);
            int discMoved = 0, pathMoved = 0;
            for (int32 y = 0; y < 120; y++) {
                for (int32 x = 0; x < 160; x++) {
                    const rubber_t was = before[(size_t)y * 160 + x];
                    const rubber_t now = scene.Cell(x, y);
                    const bool moved = std::memcmp(&was, &now, sizeof was) != 0;
                    const bool inDisc = (x - 70) * (x - 70) + (y - 60) * (y - 60) <= 64;
                    if (inDisc)
                        discMoved += moved;
                    else if (std::abs(y - 60) <= 4 && x >= 50 && x <= 90)
                        pathMoved += moved;
                }
            }
            if (frozen)
                EXPECT_EQ(discMoved, 0);
            else
                EXPECT_GT(discMoved, 100);
            EXPECT_GT(pathMoved, 50);
        }
    }
}

// A cell frozen by half moves by half: the committed change is the staged
// one scaled by (1 - mask / 255).
TEST(RubberTools, PartlyFrozenCellsMovePartly)
{
    RubberScene plain("Translate", 14), half("Translate", 14);
    ASSERT_NE(plain.tool, nullptr);
    ASSERT_NE(half.tool, nullptr);
    std::fill(half.matter->FreezeMask(), half.matter->FreezeMask() + 160 * 120, (uint8)51);
    // One dab: the staged change is then the same in both.
    float values[4] = {60, 60, 0.02f, 0};
    plain.tool->Operation(66, 60, values);
    half.tool->Operation(66, 60, values);
    for (int32 x = 56; x <= 70; x += 2) {
        EXPECT_NEAR(half.ShiftX(x, 60), 0.8f * plain.ShiftX(x, 60), 1e-4f) << x;
        EXPECT_NE(plain.ShiftX(x, 60), 0) << x;
    }
}

// Freeze paints the mask along its stroke without moving the rubber; Thaw
// clears it again; a stroke of a warp tool then moves what was frozen.
TEST(RubberTools, FreezeAndThawPaintTheMask)
{
    RubberScene scene("Freeze", 8);
    ASSERT_NE(scene.tool, nullptr);
    const std::vector<rubber_t> rubber(scene.matter->GetRubber(),
                                       scene.matter->GetRubber() +
                                           scene.matter->RubberIntegerWidth() *
                                               scene.matter->RubberIntegerHeight());
    EXPECT_EQ(scene.matter->GetFreezeMask(), nullptr);
    scene.Drag({{40, 60}, {60, 60}, {80, 60}, {80, 60}});
    const uint8* mask = scene.matter->GetFreezeMask();
    ASSERT_NE(mask, nullptr);
    for (int32 x = 40; x <= 80; x += 5)
        EXPECT_EQ(mask[60 * 160 + x], 255) << x;
    EXPECT_EQ(mask[60 * 160 + 20], 0);
    EXPECT_EQ(mask[90 * 160 + 60], 0);
    EXPECT_EQ(std::memcmp(rubber.data(), scene.matter->GetRubber(),
                          rubber.size() * sizeof(rubber_t)),
              0);

    // Another tool on the same matter drags through the scene's stroke.
    auto dragWith = [&](std::unique_ptr<Transformer>& other, std::vector<BPoint> path) {
        std::swap(scene.tool, other);
        scene.Drag(path);
        std::swap(scene.tool, other);
    };
    LoadedTool translateFile("Translate"), thawFile("Thaw");
    std::unique_ptr<Transformer> translate = translateFile.Make(), thaw = thawFile.Make();
    ASSERT_NE(translate, nullptr);
    ASSERT_NE(thaw, nullptr);
    for (Transformer* tool : {translate.get(), thaw.get()}) {
        tool->SetDecayFunction(scene.profile.get());
        tool->SetMatter(scene.matter.get());
    }
    dragWith(translate, {{50, 60}, {60, 60}, {70, 60}, {70, 60}});
    EXPECT_EQ(scene.ShiftX(60, 60), 0);

    dragWith(thaw, {{40, 60}, {60, 60}, {80, 60}, {80, 60}});
    for (int32 x = 40; x <= 80; x += 5)
        EXPECT_EQ(mask[60 * 160 + x], 0) << x;
    dragWith(translate, {{50, 60}, {60, 60}, {70, 60}, {70, 60}});
    EXPECT_LT(scene.ShiftX(60, 60), -0.3f);
}

// A pen pressing half as hard pushes half as far (one dab's step, where the
// push is linear in its strength; along a longer stroke the dabs compound);
// with pen pressure not used the pressure counts as 1.
TEST(RubberTools, PenPressureScalesTheStrength)
{
    auto push = [](float pressure) {
        RubberScene scene("Push", 12);
        EXPECT_NE(scene.tool, nullptr);
        scene.Drag({{50, 60}, {53, 60}, {53, 60}}, 0, pressure);
        double sum = 0;
        for (int32 x = 40; x <= 64; x++)
            sum += scene.ShiftY(x, 60);
        return sum;
    };
    const double full = push(1);
    const double half = push(0.5f);
    ASSERT_GT(full, 0.5);
    EXPECT_NEAR(half / full, 0.5, 0.005);

    Transformer::SetPenPressureUsed(false);
    const double ignored = push(0.5f);
    Transformer::SetPenPressureUsed(true);
    EXPECT_EQ(ignored, full);
}
