#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <InterfaceDefs.h>
#include <QxPreferenceOwner.h>
#include <TestInput.h>

#include "CDP_EllipsoidParameters.h"
#include "ToolTestSupport.h"

// For the tool's inline accessors.
#include "../ellipsoid/Ellipsoid.h"

namespace {

class EllipsoidTool : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        ASSERT_NE(file.instantiate, nullptr);
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    }
    void TearDown() override { BTestInput::SetPointer(BPoint(0, 0), 0, 0); }

    // The fixture keeps ownership and the caller gets a borrowed pointer. A second call destroys
    // the tool made before, so an earlier pointer must not be used after it. The cast is unchecked
    // and relies on the loaded add-on being Ellipsoid.
    Ellipsoid* Make(BMessage* archive = nullptr)
    {
        tool = file.Make(archive);
        return static_cast<Ellipsoid*>(tool.get());
    }

    // Members are destroyed in reverse order, so the tool goes before the add-on it was made from.
    // Keep this declaration first.
    LoadedTool file{"Ellipsoid"};
    std::unique_ptr<Transformer> tool;
};

struct Archived
{
    float l1, l2, l3, depth, cosinus, sinus;
    int32 mode;
};

// A key missing from the archive reads as -1, a value that no expected set here contains, so a
// dropped key fails the comparison instead of passing as zero.
Archived archived(Transformer* tool)
{
    BMessage archive;
    EXPECT_EQ(tool->Archive(&archive, true), 0);
    return Archived{archive.GetFloat("l1", -1),          archive.GetFloat("l2", -1),
                    archive.GetFloat("l3", -1),          archive.GetFloat("depth", -1),
                    archive.GetFloat("cosinus", -1),     archive.GetFloat("sinus", -1),
                    archive.GetInt32("writing_mode", -1)};
}

void expect_archived(Transformer* tool, Archived expected)
{
    Archived got = archived(tool);
    EXPECT_EQ(got.l1, expected.l1);
    EXPECT_EQ(got.l2, expected.l2);
    EXPECT_EQ(got.l3, expected.l3);
    EXPECT_EQ(got.depth, expected.depth);
    EXPECT_EQ(got.cosinus, expected.cosinus);
    EXPECT_EQ(got.sinus, expected.sinus);
    EXPECT_EQ(got.mode, expected.mode);
}

} // namespace

TEST_F(EllipsoidTool, InfoAndDefaults)
{
    // This points to the add-on's own message pointer, so both levels are checked. The getters'
    // fallbacks differ from the expected values, so a missing key cannot pass.
    ASSERT_NE(file.info, nullptr);
    BMessage* info = *file.info;
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->what, (uint32)'Info');
    EXPECT_STREQ(info->GetString("Name", ""), "Ellipsoid");
    EXPECT_STREQ(info->GetString("Help", ""),
                 "Ellipsoid lets you edit and press in/out an ellipsoid.");
    EXPECT_STREQ(info->GetString("Signature", ""), "x-plek-tovo-ellipsoid");
    EXPECT_EQ(info->GetInt32("Flags", 0), 2);
    EXPECT_EQ(info->GetInt32("Version", 0), 100);
    EXPECT_TRUE(info->GetBool("HasEditor", false));

    Ellipsoid* ellipsoid = Make();
    ASSERT_NE(ellipsoid, nullptr);
    EXPECT_STREQ(ellipsoid->GetInfo()->GetString("Name", ""), "Ellipsoid");
    EXPECT_EQ(ellipsoid->GetInfo()->GetInt32("Flags", 0), 2);
    expect_archived(ellipsoid, {40, 30, 15, 7.5f, 1, 0, 0});
    EXPECT_EQ(ellipsoid->GetCentreY(), 7.5f);
}

// SetParameters, reached through archives (UnArchive passes every value to
// it).
TEST_F(EllipsoidTool, SetParametersKeepsTheInvariants)
{
    // With l3 at 15, a depth of 20 is cut to 13.5 and the centre lies at 15 - 13.5 = 1.5; a
    // negative depth mirrors both signs. A refused row keeps the built-in set whole: 5 would be a
    // valid depth, but l1 = 4 makes 7.5 stay.
    struct Case
    {
        float l1, l2, l3, depth;
        int32 result;
        float storedDepth;
        float centreY;
    } cases[] = {
        {40, 30, 15, 20, 0, 13.5f, 1.5f},
        {40, 30, 15, -20, 0, -13.5f, -1.5f},
        {40, 30, 15, 0, 0, 0, 15},
        {4, 30, 15, 5, -1, 7.5f, 7.5f},
        {40, 30, 4.9f, 1, -1, 7.5f, 7.5f},
        {40, NAN, 15, 1, -1, 7.5f, 7.5f},
        {40, 30, 15, INFINITY, -1, 7.5f, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l1 << " " << c.l2 << " " << c.l3 << " " << c.depth);
        BMessage archive;
        archive.AddFloat("l1", c.l1);
        archive.AddFloat("l2", c.l2);
        archive.AddFloat("l3", c.l3);
        archive.AddFloat("depth", c.depth);
        archive.AddFloat("cosinus", 1);
        archive.AddFloat("sinus", 0);
        Ellipsoid* ellipsoid = Make(&archive);
        if (c.result == 0) {
            EXPECT_EQ(ellipsoid->GetL1(), c.l1);
            EXPECT_EQ(ellipsoid->GetL3(), c.l3);
        } else {
            EXPECT_EQ(ellipsoid->GetL1(), 40);
            EXPECT_EQ(ellipsoid->GetL3(), 15);
        }
        EXPECT_EQ(ellipsoid->GetDepth(), c.storedDepth);
        EXPECT_FLOAT_EQ(ellipsoid->GetCentreY(), c.centreY);
    }
}

TEST_F(EllipsoidTool, ArchivesRoundTripAndIncompleteOnesChangeNothing)
{
    BMessage values;
    values.AddFloat("l1", 50);
    values.AddFloat("l2", 20);
    values.AddFloat("l3", 12);
    values.AddFloat("depth", -6);
    values.AddFloat("cosinus", 0.6f);
    values.AddFloat("sinus", 0.8f);
    values.AddInt32("writing_mode", 1);
    Ellipsoid* source = Make(&values);
    BMessage archive;
    source->Archive(&archive, true);
    std::unique_ptr<Transformer> copy = file.Make(&archive);
    expect_archived(copy.get(), {50, 20, 12, -6, 0.6f, 0.8f, 1});

    BMessage onlyDepth;
    onlyDepth.AddFloat("depth", 3);
    Ellipsoid* ellipsoid = Make(&onlyDepth);
    expect_archived(ellipsoid, {40, 30, 15, 7.5f, 1, 0, 0});
    // A set without the three lengths is ignored as a whole, yet UnArchive returns 0 for it, as it
    // does for null. The result therefore does not tell whether anything was applied: depth 3 on
    // its own leaves 7.5 in place.
    EXPECT_EQ(ellipsoid->UnArchive(&onlyDepth), 0);
    EXPECT_EQ(ellipsoid->UnArchive(nullptr), 0);
    expect_archived(ellipsoid, {40, 30, 15, 7.5f, 1, 0, 0});
}

// A "Defaults" set stored in the tool's preferences replaces the built-in
// defaults of every new instance, before its own archive.
TEST_F(EllipsoidTool, StoredDefaultsSetIsApplied)
{
    entry_ref ref;
    QxPreferenceOwner owner(&ref);
    BMessage defaults('Para');
    defaults.AddFloat("l1", 60);
    defaults.AddFloat("l2", 25);
    defaults.AddFloat("l3", 10);
    defaults.AddFloat("depth", 5);
    defaults.AddFloat("cosinus", 0);
    defaults.AddFloat("sinus", 1);
    defaults.AddInt32("writing_mode", 1);
    BMessage set;
    set.AddMessage("Defaults", &defaults);
    owner.SetPreference(&set, true);

    BMessage archive;
    archive.AddPointer(QX_PREFERENCE_OWNER_KEY, &owner);
    Ellipsoid* ellipsoid = Make(&archive);
    expect_archived(ellipsoid, {60, 25, 10, 5, 0, 1, 1});

    // The tool's own archive still wins.
    archive.AddFloat("l1", 45);
    archive.AddFloat("l2", 35);
    archive.AddFloat("l3", 20);
    ellipsoid = Make(&archive);
    // The three lengths are enough for the archive to count. Depth, sinus and writing_mode are
    // absent from it and come out as 0, not as the stored 5, 1 and 1, so the two sets are not
    // mixed.
    expect_archived(ellipsoid, {45, 35, 20, 0, 0, 0, 0});
}

// One press stamps the 40-30-15 cap of depth 7.5 into the clay and renders
// the clay layers there: the footprint of semi-axes 40·sqrt(0.75) and
// 30·sqrt(0.75) around the press point, 7.5 at the centre.
TEST_F(EllipsoidTool, OperationStampsTheCapAndRendersIt)
{
    ToolMatter scene(160, 120, MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    Ellipsoid* ellipsoid = Make();
    ellipsoid->SetMatter(scene.matter.get());
    BRect rendered = ellipsoid->Operation(80, 60, nullptr);
    // With shadows on, the whole image is rendered again.
    EXPECT_EQ(rendered, scene.matter->ImageBounds());

    // The ellipsoid's centre lies 7.5 below the surface, which is 7.5 / 15 = 0.5 of its upright
    // semi-axis. The section at the surface is therefore scaled by sqrt(1 - 0.25) = sqrt(0.75), to
    // about 34.64 by 25.98.
    const double a = 40 * std::sqrt(0.75), b = 30 * std::sqrt(0.75);
    int inside = 0;
    for (int32 j = 0; j < scene.matter->ClayIntegerHeight(); j++) {
        for (int32 i = 0; i < scene.matter->ClayIntegerWidth(); i++) {
            double X = i - 0.5 - 80, Y = j - 0.5 - 60;
            double r = X * X / (a * a) + Y * Y / (b * b);
            float h = scene.Clay(i - 0.5f, j - 0.5f);
            // r is 1 on the footprint's edge. The thin band between 0.999 and 1.001 is left out,
            // because rounding decides there on which side a point falls.
            if (r > 1.001) {
                EXPECT_EQ(h, 0) << i << ", " << j;
            } else if (r < 0.999) {
                inside++;
                // On the footprint's edge q is 1 - 0.75 = 0.25 and the height -7.5 + 15 * 0.5 = 0;
                // at the centre q is 1, which gives 7.5.
                double q = 1 - X * X / 1600 - Y * Y / 900;
                EXPECT_NEAR(h, -7.5 + 15 * std::sqrt(q), 0.02) << i << ", " << j;
            }
        }
    }
    EXPECT_NEAR(inside, M_PI * a * b, 40);
    // The four points around the press point are the highest.
    EXPECT_NEAR(scene.Clay(79.5f, 59.5f), 7.5f, 0.01);

    // The output is the shaded clay over the plain picture, the same as a
    // full render of a matter holding that clay.
    ToolMatter reference(160, 120, MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    std::copy(scene.matter->GetClay(),
              scene.matter->GetClay() +
                  scene.matter->ClayIntegerWidth() * scene.matter->ClayIntegerHeight(),
              reference.matter->GetClay());
    reference.matter->RenderClay(reference.matter->ImageBounds());
    EXPECT_EQ(scene.output, reference.output);
    // Two outputs that were never rendered would be equal as well, so a pixel under the cap must
    // also differ from the input.
    EXPECT_NE(scene.Out(80, 60), scene.In(80, 60));
}

TEST_F(EllipsoidTool, WritingModesThroughTheTool)
{
    // Two presses on one spot tell the modes apart: mode 0 adds them up to 7.5 + 7.5 = 15, mode 1
    // stays at the height of a single press, and mode 2 leaves flat clay at 0.
    struct Case
    {
        int32 mode;
        float centre;
    } cases[] = {{0, 15}, {1, 7.5f}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ToolMatter scene(100, 100, 0);
        Ellipsoid* ellipsoid = Make();
        ellipsoid->SetWritingMode(c.mode);
        ellipsoid->SetMatter(scene.matter.get());
        ellipsoid->Operation(50, 50, nullptr);
        ellipsoid->Operation(50, 50, nullptr);
        EXPECT_NEAR(scene.Clay(49.5f, 49.5f), c.centre, 0.03);
    }
}

// The press rules: the primary button alone, no shift, inside the image;
// then one stamp, invalidated in host view coordinates.
TEST_F(EllipsoidTool, PressRules)
{
    struct Case
    {
        const char* name;
        float x, y;
        uint32 buttons;
        uint32 modifiers;
        bool stamps;
    } cases[] = {
        {"plain press", 30, 20, 1, 0, true},
        {"corner", 0, 0, 1, 0, true},
        {"secondary button", 30, 20, 2, 0, false},
        {"both buttons", 30, 20, 3, 0, false},
        {"shift", 30, 20, 1, B_SHIFT_KEY, false},
        {"control is no matter", 30, 20, 1, B_CONTROL_KEY, true},
        {"at the image width", 100, 20, 1, 0, false},
        {"above the image", 30, -1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolMatter scene(100, 80, 0);
        Ellipsoid* ellipsoid = Make();
        ellipsoid->SetMatter(scene.matter.get());
        ScriptedCanvas canvas(BRect(10, 5, 109, 84), BRect(20, 30, 119, 109), c.modifiers);
        // A click: pressed, then let go where it was.
        canvas.Script({{c.x, c.y, c.buttons}, {c.x, c.y, 0}});
        ellipsoid->SetView(&canvas);
        ellipsoid->MouseDown(c.x, c.y);

        float top = 0;
        for (int32 i = 0; i < scene.matter->ClayIntegerWidth() * scene.matter->ClayIntegerHeight();
             i++)
            top = std::max(top, scene.matter->GetClay()[i]);
        if (!c.stamps) {
            EXPECT_EQ(top, 0);
            EXPECT_TRUE(canvas.invalidated.empty());
            continue;
        }
        EXPECT_NEAR(top, 7.5f, 0.01);
        ASSERT_EQ(canvas.invalidated.size(), 1u);
        // Image point (x, y) is host point (x - 10 + 20, y - 5 + 30).
        BRect r = canvas.invalidated[0];
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 25);
        if (c.x == 0) {
            // A quarter of the cap: the corner and its neighbours at the top.
            EXPECT_NEAR(scene.Clay(-0.5f, -0.5f), 7.5f, 0.02);
            // Clay points to 36.5, pixels to 37, moved by 10.
            EXPECT_EQ(r.right, 47);
        }
    }
}

namespace {

// The cap's height at distance a from its centre along its l1 axis, for the
// default shape (l1 40, l3 15, depth 7.5).
float cap_height_along_l1(float a)
{
    return -7.5f + 15 * std::sqrt(1 - a * a / 1600);
}

struct RidgeCase
{
    const char* name;
    int32 mode;
    float spacingFraction; // 0: the default
    float step;            // pointer samples this far apart
};

} // namespace

// A drag presses a continuous ridge: stamps every spacing pixels along the
// path, however the samples fall, so that between two stamps the ridge
// never drops below the cap's height half a spacing from its centre. In
// additive mode the overlapping caps add up.
TEST_F(EllipsoidTool, DragPressesAContinuousRidge)
{
    const RidgeCase cases[] = {
        {"envelope, default spacing, samples 13 px apart", 1, 0, 13},
        {"envelope, default spacing, samples 2 px apart", 1, 0, 2},
        {"envelope, spacing 1.0, samples 7 px apart", 1, 1.0f, 7},
        {"additive, default spacing", 0, 0, 11},
    };
    for (const RidgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolMatter scene(220, 100, 0);
        Ellipsoid* ellipsoid = Make();
        ellipsoid->SetWritingMode(c.mode);
        if (c.spacingFraction > 0) {
            BMessage spacing;
            spacing.AddFloat("stamp_spacing", c.spacingFraction);
            ellipsoid->UnArchive(&spacing);
        }
        BMessage archive;
        ellipsoid->Archive(&archive, true);
        const float fraction = archive.GetFloat("stamp_spacing", -1);
        EXPECT_FLOAT_EQ(fraction, c.spacingFraction > 0 ? c.spacingFraction : 0.25f);
        // The footprint's smaller semi-axis: 30 sqrt(0.75).
        const float spacing = fraction * 30 * std::sqrt(0.75f);
        ellipsoid->SetMatter(scene.matter.get());
        ScriptedCanvas canvas(BRect(0, 0, 219, 99), BRect(0, 0, 219, 99));
        std::vector<ScriptedCanvas::Step> steps;
        for (float x = 60; x < 180; x += c.step)
            steps.push_back({x, 50, 1});
        steps.push_back({180, 50, 1});
        steps.push_back({180, 50, 0});
        canvas.Script(steps);
        ellipsoid->SetView(&canvas);
        ellipsoid->MouseDown(60, 50);

        // Along the ridge's line (clay points on y = 49.5, nearest the
        // path), up to the last stamp.
        float lowest = 1e9f, highest = 0;
        for (float x = 60.5f; x <= 180 - spacing; x += 1) {
            lowest = std::min(lowest, scene.Clay(x, 49.5f));
            highest = std::max(highest, scene.Clay(x, 49.5f));
        }
        // The clay point lies half a pixel off the path.
        const float offPath = 0.5f * 0.5f / (30 * 30);
        if (c.mode == 1) {
            EXPECT_GE(lowest, cap_height_along_l1(spacing / 2) - 7.5f * offPath * 4 - 0.02f);
            EXPECT_LE(highest, 7.5f + 0.02f);
        } else {
            // Several caps overlap at every point: higher than one.
            EXPECT_GT(lowest, 7.5f * 2);
        }
        // Before the press point, beyond its footprint (34.6 along l1), the
        // clay stays flat.
        EXPECT_EQ(scene.Clay(24.5f, 49.5f), 0.0f);
        EXPECT_FALSE(canvas.invalidated.empty());
    }
}

// A pen pressing half as hard presses the cap half as high (the change of
// the clay is scaled, so over an existing relief too); with pen pressure not
// used it is pressed full height.
TEST_F(EllipsoidTool, PenPressureScalesTheStampsHeight)
{
    auto press = [&](float pressure, float base) {
        ToolMatter scene(120, 100, 0);
        float* clay = scene.matter->GetClay();
        std::fill(clay, clay + scene.matter->ClayIntegerWidth() * scene.matter->ClayIntegerHeight(),
                  base);
        Ellipsoid* ellipsoid = Make();
        ellipsoid->SetMatter(scene.matter.get());
        ScriptedCanvas canvas(BRect(0, 0, 119, 99), BRect(0, 0, 119, 99));
        canvas.Script({{60, 50, 1, pressure}, {60, 50, 0, pressure}});
        ellipsoid->SetView(&canvas);
        ellipsoid->MouseDown(60, 50);
        float highest = -1e9f;
        for (int32 i = 0; i < scene.matter->ClayIntegerWidth() * scene.matter->ClayIntegerHeight();
             i++)
            highest = std::max(highest, clay[i]);
        return highest - base;
    };
    for (float base : {0.0f, 3.0f}) {
        SCOPED_TRACE(base);
        const float full = press(1, base);
        ASSERT_GT(full, 1);
        EXPECT_NEAR(press(0.5f, base), 0.5f * full, 1e-4f);
    }
    Transformer::SetPenPressureUsed(false);
    const float ignored = press(0.5f, 0);
    Transformer::SetPenPressureUsed(true);
    EXPECT_EQ(ignored, press(1, 0));
}
