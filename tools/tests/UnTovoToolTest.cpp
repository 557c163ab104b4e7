#include <cmath>

#include <gtest/gtest.h>

#include <DecayFunction.h>

#include "ToolTestSupport.h"

namespace {

// A matter with its rubber shifted by (3, -2) everywhere, rendered fast.
struct ShiftedScene : ToolMatter
{
    ShiftedScene() : ToolMatter(120, 90, MATTER_LAYER_RUBBER)
    {
        for (int32 y = -200; y < 290; y++)
            for (int32 x = -200; x < 320; x++)
                Cell(x, y) = rubber_t{x + 3.0f, y - 2.0f};
        matter->SetSpeedFlag(true);
        matter->RenderRubber(matter->ImageBounds());
        matter->SetSpeedFlag(false);
        before = output;
    }

    // Whether cell (x, y) is back at the identity.
    bool Restored(int32 x, int32 y) { return Cell(x, y).x == x && Cell(x, y).y == y; }
    bool Shifted(int32 x, int32 y) { return Cell(x, y).x == x + 3 && Cell(x, y).y == y - 2; }

    std::vector<uint32> before;
};

class UnTovoTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        tool = file.Make();
        ASSERT_NE(tool, nullptr);
    }

    LoadedTool file{"UnTovo"};
    std::unique_ptr<Transformer> tool;
};

int cell_distance(int32 x, int32 y, int32 cx, int32 cy)
{
    return (int)std::floor(std::sqrt((double)(x - cx) * (x - cx) + (double)(y - cy) * (y - cy)));
}

} // namespace

TEST_F(UnTovoTool, Info)
{
    BMessage* info = *file.info;
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetString("Name", ""), "UnTovo");
    EXPECT_STREQ(info->GetString("Help", ""),
                 "UnTovo lets you (partially) undo changes to rubber.");
    EXPECT_EQ(info->GetInt32("Flags", 0), 1);
    EXPECT_EQ(info->GetInt32("Version", 0), 100);
    EXPECT_FALSE(info->HasData("HasEditor", B_ANY_TYPE));
    EXPECT_STREQ(tool->GetInfo()->GetString("Name", ""), "UnTovo");
    BMessage archive;
    EXPECT_EQ(tool->Archive(&archive, true), 0);
    EXPECT_TRUE(archive.HasData("windowframe", B_ANY_TYPE));
}

// A profile of full strength within 10 restores the identity in the whole
// disc at once; the output there becomes the input itself, the rest keeps
// its deformation and its pixels.
TEST_F(UnTovoTool, OperationRestoresTheDisc)
{
    ShiftedScene scene;
    auto profile = flat_profile(10);
    ASSERT_EQ(profile->EffectiveLength(), 10);
    tool->SetDecayFunction(profile.get());
    tool->SetMatter(scene.matter.get());
    BRect rendered = tool->Operation(60.5f, 40.25f, nullptr);
    EXPECT_EQ(rendered, BRect(50, 30, 70, 50));
    for (int32 y = 25; y <= 55; y++) {
        for (int32 x = 45; x <= 75; x++) {
            if (cell_distance(x, y, 60, 40) <= 10) {
                EXPECT_TRUE(scene.Restored(x, y)) << x << ", " << y;
                EXPECT_EQ(scene.Out(x, y), scene.In(x, y)) << x << ", " << y;
            } else {
                EXPECT_TRUE(scene.Shifted(x, y)) << x << ", " << y;
                EXPECT_EQ(scene.Out(x, y), scene.before[(size_t)y * scene.width + x]);
            }
        }
    }
}

// The brush editor changes the profile in place; the next operation uses
// the new radius.
TEST_F(UnTovoTool, ProfileChangesTakeEffectAtTheNextOperation)
{
    ShiftedScene scene;
    auto profile = flat_profile(10);
    tool->SetDecayFunction(profile.get());
    tool->SetMatter(scene.matter.get());
    profile->SetTop(BPoint(4, 1));
    profile->SetBottom(BPoint(5, 0));
    profile->SetToLinear();
    EXPECT_EQ(tool->Operation(60, 40, nullptr), BRect(56, 36, 64, 44));
    EXPECT_TRUE(scene.Restored(64, 40));
    EXPECT_TRUE(scene.Shifted(65, 40));
}

// Near the image's top left corner the brush reaches into the rubber's
// border, whole on every side, and renders only what lies in the image.
TEST_F(UnTovoTool, BrushOverTheCornerReachesTheBorder)
{
    ShiftedScene scene;
    auto profile = flat_profile(6);
    tool->SetDecayFunction(profile.get());
    tool->SetMatter(scene.matter.get());
    EXPECT_EQ(tool->Operation(-0.5f, 1.5f, nullptr), BRect(0, 0, 5, 7));
    for (int32 y = -5; y <= 7; y++)
        for (int32 x = -7; x <= 5; x++)
            EXPECT_EQ(scene.Restored(x, y), cell_distance(x, y, -1, 1) <= 6) << x << ", " << y;
}

TEST_F(UnTovoTool, WithoutMatterOrProfileNothingHappens)
{
    EXPECT_EQ(tool->Operation(10, 10, nullptr), BRect(0, 0, 0, 0));
    ShiftedScene scene;
    tool->SetMatter(scene.matter.get());
    EXPECT_EQ(tool->Operation(10, 10, nullptr), BRect(0, 0, 0, 0));
    EXPECT_TRUE(scene.Shifted(10, 10));
    EXPECT_TRUE(scene.Shifted(0, 0));
    tool->MouseDown(10, 10);
}

// Scripted drags. The brush goes where the pointer is at each sample, once
// per new position, up to and including the release: a drag that ends with
// a move (the release reported at a new position) gets its last position
// too. (The brush used to follow one poll behind, applying the press point
// twice and never the last position.) The stroke runs fast and is rendered
// once more in full quality at the end.
TEST_F(UnTovoTool, DragAppliesEveryPositionUpToTheRelease)
{
    struct Case
    {
        const char* name;
        std::vector<ScriptedCanvas::Step> script;
        std::vector<float> brushed; // x of each application, y = 30
    } cases[] = {
        {"held still, released",
         {{40, 30, 1}, {44, 30, 1}, {48, 30, 1}, {48, 30, 1}, {48, 30, 0}},
         {40, 44, 48}},
        {"released after a last move", {{40, 30, 1}, {44, 30, 1}, {52, 30, 0}}, {40, 44, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShiftedScene scene;
        auto profile = flat_profile(5);
        tool->SetDecayFunction(profile.get());
        tool->SetMatter(scene.matter.get());
        ScriptedCanvas canvas(BRect(20, 10, 119, 89), BRect(6, 40, 105, 119));
        canvas.matter = scene.matter.get();
        canvas.Script(c.script);
        tool->SetView(&canvas);
        tool->MouseDown(40, 30);

        // The first read, for the buttons, comes before the stroke starts.
        EXPECT_EQ(canvas.reads, (int)c.script.size());
        ASSERT_EQ(canvas.speedFlags.size(), c.script.size());
        EXPECT_FALSE(canvas.speedFlags[0]);
        for (size_t i = 1; i < canvas.speedFlags.size(); i++)
            EXPECT_TRUE(canvas.speedFlags[i]) << i;
        EXPECT_FALSE(scene.matter->SpeedFlag());
        for (int32 y = 20; y <= 40; y++) {
            for (int32 x = 30; x <= 64; x++) {
                bool brushed = false;
                for (float bx : c.brushed)
                    brushed = brushed || cell_distance(x, y, bx, 30) <= 5;
                EXPECT_EQ(scene.Restored(x, y), brushed) << x << ", " << y;
                EXPECT_EQ(scene.Shifted(x, y), !brushed) << x << ", " << y;
            }
        }
        // One invalidation per application and one for the final render, in
        // host view coordinates (image point minus (20, 10) plus (6, 40)).
        ASSERT_EQ(canvas.invalidated.size(), c.brushed.size() + 1);
        for (size_t i = 0; i < c.brushed.size(); i++) {
            float bx = c.brushed[i];
            EXPECT_EQ(canvas.invalidated[i], BRect(bx - 5 - 14, 25 + 30, bx + 5 - 14, 35 + 30))
                << i;
        }
        // The final render reaches one pixel beyond the squares (the
        // full-quality renderer reads each cell's neighbours).
        float last = c.brushed.back();
        EXPECT_EQ(canvas.invalidated.back(), BRect(34 - 14, 24 + 30, last + 6 - 14, 36 + 30));

        // The stroke's area is in full quality: the same as a full-quality
        // render of a matter holding this rubber.
        ToolMatter reference(120, 90, MATTER_LAYER_RUBBER);
        std::copy(scene.matter->GetRubber(),
                  scene.matter->GetRubber() +
                      scene.matter->RubberIntegerWidth() * scene.matter->RubberIntegerHeight(),
                  reference.matter->GetRubber());
        reference.matter->RenderRubber(reference.matter->ImageBounds());
        for (int32 y = 25; y <= 35; y++)
            for (int32 x = 35; x <= last + 5; x++)
                EXPECT_EQ(scene.Out(x, y), reference.Out(x, y)) << x << ", " << y;
    }
}

// After the stroke the whole picture is what a full-quality render of the
// new rubber gives: the full-quality renderer reads each cell's neighbours,
// so the pixels just outside the brush squares, next to restored cells on
// their edges, are rendered again too.
TEST_F(UnTovoTool, TheStrokeEndsInFullQualityEverywhere)
{
    ToolMatter scene(120, 90, MATTER_LAYER_RUBBER);
    for (int32 y = -200; y < 290; y++)
        for (int32 x = -200; x < 320; x++)
            scene.Cell(x, y) = rubber_t{x + 3.0f, y - 2.0f};
    scene.matter->RenderRubber(scene.matter->ImageBounds());
    auto profile = flat_profile(5);
    tool->SetDecayFunction(profile.get());
    tool->SetMatter(scene.matter.get());
    ScriptedCanvas canvas(BRect(0, 0, 119, 89), BRect(0, 0, 119, 89));
    canvas.Script({{40, 30, 1}, {47, 33, 1}, {47, 33, 0}});
    tool->SetView(&canvas);
    tool->MouseDown(40, 30);

    ToolMatter reference(120, 90, MATTER_LAYER_RUBBER);
    std::copy(scene.matter->GetRubber(),
              scene.matter->GetRubber() +
                  scene.matter->RubberIntegerWidth() * scene.matter->RubberIntegerHeight(),
              reference.matter->GetRubber());
    reference.matter->RenderRubber(reference.matter->ImageBounds());
    for (int32 y = 0; y < 90; y++)
        for (int32 x = 0; x < 120; x++)
            ASSERT_EQ(scene.Out(x, y), reference.Out(x, y)) << x << ", " << y;
}

TEST_F(UnTovoTool, PressesThatDoNothing)
{
    struct Case
    {
        const char* name;
        float x, y;
        uint32 buttons;
    } cases[] = {
        {"secondary button", 40, 30, 2},    {"primary and secondary", 40, 30, 3},
        {"no button", 40, 30, 0},           {"left of the image", -1, 30, 1},
        {"at the image height", 40, 90, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShiftedScene scene;
        scene.matter->SetSpeedFlag(true);
        auto profile = flat_profile(5);
        tool->SetDecayFunction(profile.get());
        tool->SetMatter(scene.matter.get());
        ScriptedCanvas canvas(BRect(0, 0, 119, 89), BRect(0, 0, 119, 89));
        canvas.Script({{c.x, c.y, c.buttons}, {c.x + 3, c.y, 0}});
        tool->SetView(&canvas);
        tool->MouseDown(c.x, c.y);
        EXPECT_TRUE(scene.matter->SpeedFlag());
        EXPECT_TRUE(canvas.invalidated.empty());
        EXPECT_EQ(scene.output, scene.before);
        EXPECT_TRUE(scene.Shifted(40, 30));
    }
}
