/*
 * Checks the Scalene add-on's tool without its editor, from the archive it reads to the clay it
 * presses. Vertices go in as points of a BMessage or as the tool's defaults, and come back through
 * GetParameters with the directions, normals and edge distances that belong to them. The later
 * tests stamp a matter and compare its cells with heights worked out from those same arrays. Each
 * test loads the add-on and makes its own tool, so no parameters carry over.
 */
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include <TestInput.h>

#include "ToolTestSupport.h"

// For the tool's inline accessors.
#include "../scalene/Scalene.h"

namespace {

class ScaleneTool : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs on an add-on that
        // did not load.
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        ASSERT_NE(file.instantiate, nullptr);
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    }

    // The fixture keeps ownership: a second call destroys the tool returned before, and pointers
    // to it or its arrays must not be used afterwards.
    Scalene* Make(BMessage* archive = nullptr)
    {
        tool = file.Make(archive);
        return static_cast<Scalene*>(tool.get());
    }

    LoadedTool file{"Scalene"};
    // Declared after file, so it is destroyed first, while the add-on that made it is still held.
    std::unique_ptr<Transformer> tool;
};

// Holds the pointers GetParameters hands out, not copies of the values; read it only while its
// tool lives.
struct Polygon
{
    int32 count;
    const float *x, *y, *dx, *dy, *distance, *nx, *ny;
};

Polygon polygon(Scalene* scalene)
{
    Polygon p;
    scalene->GetParameters(&p.count, &p.x, &p.y, &p.dx, &p.dy, &p.distance, &p.nx, &p.ny);
    return p;
}

void add_vertex(BMessage* archive, int32 i, BPoint point)
{
    // Room for any index: "vertex_" takes 7 characters, an int32 at most 11, and the terminator 1.
    char key[32];
    std::snprintf(key, sizeof key, "vertex_%d", (int)i);
    archive->AddPoint(key, point);
}

// An equilateral triangle of radius 20 about the origin, so each edge lies 20 / 2 = 10 from the
// centre.
const BPoint kTriangle[3] = {BPoint(0, -20), BPoint(17.32051f, 10), BPoint(-17.32051f, 10)};

} // namespace

TEST_F(ScaleneTool, InfoAndArchiveOfAFreshTool)
{
    BMessage* info = *file.info;
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetString("Name", ""), "Scalene");
    EXPECT_STREQ(info->GetString("Help", ""), "Scalene.");
    EXPECT_STREQ(info->GetString("Signature", ""), "x-plek-tovo-scalene");
    EXPECT_EQ(info->GetInt32("Flags", 0), 2);
    EXPECT_TRUE(info->GetBool("HasEditor", false));

    Scalene* scalene = Make();
    BMessage archive;
    EXPECT_EQ(scalene->Archive(&archive, true), 0);
    EXPECT_EQ(archive.GetFloat("depth", 0), 8);
    EXPECT_EQ(archive.GetFloat("ratio", 0), 0.5f);
    EXPECT_EQ(archive.GetInt32("number_of_verticies", 0), 3);
    // The fallback is -1 because the expected mode is 0: a missing key would otherwise pass.
    EXPECT_EQ(archive.GetInt32("writing_mode", -1), 0);
    for (int32 i = 0; i < 3; i++) {
        char key[32];
        std::snprintf(key, sizeof key, "vertex_%d", (int)i);
        BPoint point;
        ASSERT_EQ(archive.FindPoint(key, &point), B_OK) << key;
        EXPECT_EQ(point, kTriangle[i]);
    }
    EXPECT_FALSE(archive.HasData("vertex_3", B_ANY_TYPE));
    Polygon p = polygon(scalene);
    for (int32 i = 0; i < 3; i++)
        EXPECT_NEAR(p.distance[i], 10, 1e-4);
}

TEST_F(ScaleneTool, SevenVerticesRoundTrip)
{
    BMessage archive;
    archive.AddFloat("depth", -5);
    archive.AddFloat("ratio", 0.25f);
    archive.AddInt32("writing_mode", 1);
    archive.AddInt32("number_of_verticies", 7);
    for (int32 i = 0; i < 7; i++) {
        double angle = 2 * M_PI * i / 7 - M_PI / 2;
        // Alternating radii dent the outline: the chord between vertices 0 and 2 passes 25 *
        // cos(51.4°) = 15.6 from the centre, beyond vertex 1 at 15. Neighbours are still less than
        // 180 degrees apart, which keeps every edge distance positive.
        float r = i % 2 ? 15 : 25;
        add_vertex(&archive, i, BPoint(r * std::cos(angle), r * std::sin(angle)));
    }
    Scalene* first = Make(&archive);
    BMessage again;
    first->Archive(&again, true);
    // Held in a local, since Make would destroy the first tool before the two are compared.
    std::unique_ptr<Transformer> secondTool = file.Make(&again);
    Scalene* second = static_cast<Scalene*>(secondTool.get());
    EXPECT_EQ(second->GetDepth(), -5);
    EXPECT_EQ(second->GetRatio(), 0.25f);
    EXPECT_EQ(second->GetWritingMode(), 1u);
    Polygon a = polygon(first), b = polygon(second);
    ASSERT_EQ(a.count, 7);
    ASSERT_EQ(b.count, 7);
    for (int32 i = 0; i < 7; i++) {
        EXPECT_EQ(a.x[i], b.x[i]);
        EXPECT_EQ(a.y[i], b.y[i]);
        EXPECT_EQ(a.dx[i], b.dx[i]);
        EXPECT_EQ(a.dy[i], b.dy[i]);
        EXPECT_EQ(a.distance[i], b.distance[i]);
        EXPECT_EQ(a.nx[i], b.nx[i]);
        EXPECT_EQ(a.ny[i], b.ny[i]);
        EXPECT_GT(a.distance[i], 0);
    }
}

// A polygon the arrays cannot hold whole, or one with a vertex missing,
// leaves the tool's polygon as it was; the other keys still apply.
TEST_F(ScaleneTool, PolygonIsTakenWholeOrNotAtAll)
{
    // The count a case announces and the vertices it supplies are set apart, so that they can
    // disagree. The row with 101 supplies them all and fails on the limit alone; an expected count
    // of 3 is the default triangle's.
    struct Case
    {
        const char* name;
        int32 count;
        int32 verticies;
        bool hasCount;
        int32 result;
        int32 expectedCount;
    } cases[] = {
        {"square", 4, 4, true, 0, 4},
        {"missing vertex", 5, 4, true, -1, 3},
        {"too many", 101, 101, true, -1, 3},
        {"far too many", 5000, 0, true, -1, 3},
        {"too few", 2, 2, true, -1, 3},
        {"negative", -4, 0, true, -1, 3},
        {"vertices without a count", 0, 3, false, 0, 3},
        {"no polygon at all", 0, 0, false, -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scalene* scalene = Make();
        BMessage archive;
        archive.AddFloat("depth", 3);
        if (c.hasCount)
            archive.AddInt32("number_of_verticies", c.count);
        // Steps of 0.06 radian keep even 101 points within one turn: the last is at 6.0, short of
        // 6.28.
        for (int32 i = 0; i < c.verticies; i++)
            add_vertex(&archive, i, BPoint(10 * std::cos(i * 0.06), 10 * std::sin(i * 0.06)));
        EXPECT_EQ(scalene->UnArchive(&archive), c.result);
        // The default depth is 8, so 3 shows that the key was applied even where the result is -1.
        EXPECT_EQ(scalene->GetDepth(), 3);
        Polygon p = polygon(scalene);
        EXPECT_EQ(p.count, c.expectedCount);
        if (c.result != 0) {
            for (int32 i = 0; i < 3; i++) {
                EXPECT_EQ(p.x[i], kTriangle[i].x);
                EXPECT_EQ(p.y[i], kTriangle[i].y);
                EXPECT_NEAR(p.distance[i], 10, 1e-4);
            }
        }
    }
}

TEST_F(ScaleneTool, VertexCountStaysWithinTheArrays)
{
    Scalene* scalene = Make();
    // Counts outside 3 to 100 are ignored, not clamped: 101 leaves 3, not 100.
    for (int32 count : {101, 1000, 2, 0, -1})
        scalene->SetNumberOfVerticies(count);
    EXPECT_EQ(scalene->NumberOfVerticies(), 3);
    scalene->SetNumberOfVerticies(100);
    EXPECT_EQ(scalene->NumberOfVerticies(), 100);
    // Slots past the vertices given are zero, never garbage: archiving them
    // reads only set memory.
    BMessage archive;
    scalene->Archive(&archive, true);
    BPoint last;
    ASSERT_EQ(archive.FindPoint("vertex_99", &last), B_OK);
    EXPECT_EQ(last, BPoint(0, 0));
}

// The default triangle, depth 8, ratio 0.5, pressed into a matter: the
// plateau within half the edge distance holds 4, the flanks fall to 0 at
// the border, the rest stays flat; the output is rendered from that clay.
TEST_F(ScaleneTool, OperationPressesTheTriangle)
{
    ToolMatter scene(120, 100, MATTER_LAYER_SURFACE);
    Scalene* scalene = Make();
    scalene->SetMatter(scene.matter.get());
    BRect rendered = scalene->Operation(60, 50, nullptr);
    EXPECT_TRUE(rendered.Contains(BRect(60 - 17, 50 - 20, 60 + 17, 50 + 10))) << rendered.left;
    Polygon p = polygon(scalene);
    // Counted so that the height checks cannot pass on an empty plateau. Half the triangle's size
    // gives a quarter of its area, 34.64 * 30 / 2 = 519.6, hence about 130 cells.
    int plateau = 0;
    for (int32 j = 0; j < scene.matter->ClayIntegerHeight(); j++) {
        for (int32 i = 0; i < scene.matter->ClayIntegerWidth(); i++) {
            // Cell i is sampled at i - 0.5; X and Y are measured from the stamp's centre.
            double X = i - 0.5 - 60, Y = j - 0.5 - 50;
            // The largest share of an edge's distance reached along its normal: 0 at the centre, 1
            // on the border. A point 7.5 below the centre has 7.5 / 10 = 0.75 and so a height of 8
            // * 0.25 = 2. Cells very near 0.5 or 1 are left unchecked, as rounding could put them
            // on either side.
            double gauge = 0;
            for (int k = 0; k < 3; k++)
                gauge = std::max(gauge, (p.nx[k] * X + p.ny[k] * Y) / p.distance[k]);
            float h = scene.Clay(i - 0.5f, j - 0.5f);
            if (gauge > 1.001) {
                EXPECT_EQ(h, 0) << i << ", " << j;
            } else if (gauge < 0.499) {
                plateau++;
                EXPECT_EQ(h, 4) << i << ", " << j;
            } else if (gauge > 0.501 && gauge < 0.999) {
                EXPECT_NEAR(h, 8 * (1 - gauge), 1e-3) << i << ", " << j;
            }
        }
    }
    // A quarter of the triangle's area (about 520 cells).
    EXPECT_NEAR(plateau, 0.25 * 519.6, 12);

    // Rendering the same clay over the whole image must give the same pixels, so a stamp that
    // rendered too small an area would show up here.
    ToolMatter reference(120, 100, MATTER_LAYER_SURFACE);
    std::copy(scene.matter->GetClay(),
              scene.matter->GetClay() +
                  scene.matter->ClayIntegerWidth() * scene.matter->ClayIntegerHeight(),
              reference.matter->GetClay());
    reference.matter->RenderClay(reference.matter->ImageBounds());
    EXPECT_EQ(scene.output, reference.output);
}

TEST_F(ScaleneTool, PressStampsOnceAndIgnoresOtherButtons)
{
    for (uint32 buttons : {1u, 2u}) {
        ToolMatter scene(80, 80, 0);
        Scalene* scalene = Make();
        scalene->SetMatter(scene.matter.get());
        ScriptedCanvas canvas(BRect(0, 0, 79, 79), BRect(0, 0, 79, 79));
        // The button is held at the pressed point, then released there without moving: one stamp
        // is due, not a stroke.
        canvas.Script({{40, 40, buttons}, {40, 40, 0}});
        scalene->SetView(&canvas);
        scalene->MouseDown(40, 40);
        // Half a cell from the centre is well inside the plateau, so a stamp leaves half the depth
        // of 8.
        EXPECT_EQ(scene.Clay(39.5f, 39.5f), buttons == 1 ? 4 : 0) << buttons;
        EXPECT_EQ(canvas.invalidated.size(), buttons == 1 ? 1u : 0u);
    }
}
