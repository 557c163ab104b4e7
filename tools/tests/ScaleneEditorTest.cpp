// The Scalene editor in a window: its form preview's shading and hot spots,
// and the gestures that add, delete, move and turn vertices and change the
// depth, the plateau ratio and the writing mode of the tool.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <InterfaceDefs.h>
#include <widgets/QxDDString.h>

#include "ShapeEditorTestSupport.h"

// For the tool's and the form shader's inline accessors.
#include "../scalene/Scalene.h"
#include "../scalene/ScaleneDirectShader.h"

namespace {

struct Vertex
{
    float x, y;
};

const std::vector<Vertex> kTriangle = {{0, -20}, {17.32051f, 10}, {-17.32051f, 10}};

// The form preview's centre in the window.
const BPoint kCentre(70, 96);

std::vector<Vertex> vertices_of(Scalene* scalene)
{
    int32 count;
    const float *x, *y, *dx, *dy, *e, *nx, *ny;
    scalene->GetParameters(&count, &x, &y, &dx, &dy, &e, &nx, &ny);
    std::vector<Vertex> result;
    for (int32 i = 0; i < count; i++)
        result.push_back({x[i], y[i]});
    return result;
}

// The derived arrays must be those of the clay primitive for the vertices:
// unit directions, unit outward edge normals and the edges' distances.
void expect_derived_arrays(Scalene* scalene)
{
    int32 count;
    const float *x, *y, *dx, *dy, *e, *nx, *ny;
    scalene->GetParameters(&count, &x, &y, &dx, &dy, &e, &nx, &ny);
    for (int32 i = 0; i < count; i++) {
        int32 j = (i + 1) % count;
        float r = std::sqrt(x[i] * x[i] + y[i] * y[i]);
        EXPECT_NEAR(dx[i], x[i] / r, 2e-3f) << i;
        EXPECT_NEAR(dy[i], y[i] / r, 2e-3f) << i;
        float ex = y[j] - y[i], ey = x[i] - x[j];
        float length = std::sqrt(ex * ex + ey * ey);
        EXPECT_NEAR(nx[i], ex / length, 1e-5f) << i;
        EXPECT_NEAR(ny[i], ey / length, 1e-5f) << i;
        EXPECT_NEAR(e[i], (ex * x[i] + ey * y[i]) / length, 1e-4f) << i;
        // Still in the primitive's order, star-shaped around the centre.
        EXPECT_GT(x[i] * y[j] - y[i] * x[j], 0) << i;
    }
}

void expect_vertices(Scalene* scalene, const std::vector<Vertex>& expected, float tolerance)
{
    std::vector<Vertex> got = vertices_of(scalene);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_NEAR(got[i].x, expected[i].x, tolerance) << i;
        EXPECT_NEAR(got[i].y, expected[i].y, tolerance) << i;
    }
}

BMessage polygon_archive(const std::vector<Vertex>& vertices)
{
    BMessage archive;
    archive.AddInt32("number_of_verticies", (int32)vertices.size());
    for (size_t i = 0; i < vertices.size(); i++) {
        char key[32];
        std::snprintf(key, sizeof key, "vertex_%d", (int)i);
        archive.AddPoint(key, BPoint(vertices[i].x, vertices[i].y));
    }
    return archive;
}

class ScaleneEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    }

    LoadedTool file{"Scalene"};
};

} // namespace

TEST_F(ScaleneEditorTest, PanelAndPreviewOfTheDefaultTriangle)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        EXPECT_EQ(shown.editor->Bounds(), BRect(0, 0, 244, 172));
        shown.window->Lock();
        auto* title = static_cast<QxDDString*>(shown.view->FindDirectDrawer("str"));
        ASSERT_NE(title, nullptr);
        EXPECT_STREQ(title->Text(), "Scalene");
        QxDirectShader* form = shown.Shader("Scalene Form");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Frame(), BRect(6, 32, 134, 160));
        EXPECT_EQ(first_line(form->HelpText()), "Scalene Form");
        EXPECT_EQ(shown.Shader("Writing Mode")->Frame(), BRect(154, 32, 218, 80));
        EXPECT_EQ(first_line(shown.view->FindDirectDrawer("menu")->HelpText()), "Settings Menu");
        EXPECT_EQ(shown.view->HelpTime(), QX_STANDARD_HELP_DELAY);

        const uint16* field = form->ShadeBuffer();
        auto at = [&](int32 x, int32 y) { return field[(size_t)(y + 64) * 129 + (x + 64)]; };
        struct Case
        {
            int32 x, y;
            uint16 coefficient;
        };
        // Light (0.7, 0, -0.7), ambient 0.2, depth 8, ratio 0.5: flat parts
        // give 230, the three faces (the right one turned away from the
        // light, the lower one, the left one towards it) 94, 191 and 288. A
        // pixel on a spoke belongs to the sector that starts there.
        const Case cases[] = {
            {0, 0, 230}, {0, 3, 230},  {0, 11, 230},   {-40, 40, 230}, {0, 8, 191},
            {7, 0, 94},  {-7, 0, 288}, {-3, -12, 288}, {3, -12, 94},   {0, -12, 94},
        };
        for (const Case& c : cases)
            EXPECT_EQ(at(c.x, c.y), c.coefficient) << c.x << ", " << c.y;
        shown.window->Unlock();

        // Hot spots on the centre and the three vertices.
        EXPECT_EQ(shown.Pixel(70, 96), HOTSPOT_PIXEL);
        EXPECT_EQ(shown.Pixel(70, 76), HOTSPOT_PIXEL);
        EXPECT_EQ(shown.Pixel(87, 106), HOTSPOT_PIXEL);
        EXPECT_EQ(shown.Pixel(52, 106), HOTSPOT_PIXEL);
        EXPECT_NE(shown.Pixel(70, 86), HOTSPOT_PIXEL);
    });
}

// One gesture per case on a fresh default triangle (depth 8, ratio 0.5),
// each pressed and released in one step.
TEST_F(ScaleneEditorTest, GesturesChangeTheTool)
{
    struct Case
    {
        const char* what;
        BPoint from, to;
        uint32 modifiers;
        std::vector<Vertex> vertices;
        float depth, ratio;
    };
    const Case cases[] = {
        // 30 pixels right of the centre lies between the spokes of vertices
        // 0 and 1: the new vertex goes between them.
        {"shift-click adds a vertex",
         BPoint(100, 96),
         BPoint(100, 96),
         B_SHIFT_KEY,
         {{0, -20}, {30, 0}, {17.32051f, 10}, {-17.32051f, 10}},
         8,
         0.5f},
        // Too close to a neighbour (squared distance 65 at most): nothing.
        {"shift-click near a vertex adds none", BPoint(84, 101), BPoint(84, 101), B_SHIFT_KEY,
         kTriangle, 8, 0.5f},
        // 3 pixels from the centre: a ratio drag, 0.01 a pixel.
        {"shift-drag at the centre", BPoint(73, 96), BPoint(63, 96), B_SHIFT_KEY, kTriangle, 8,
         0.4f},
        {"ratio down to a sharp apex", kCentre, BPoint(20, 96), B_SHIFT_KEY, kTriangle, 8, -1},
        {"ratio at most 0.95", kCentre, BPoint(120, 96), B_SHIFT_KEY, kTriangle, 8, 0.95f},
        // A triangle keeps its three vertices.
        {"command-click on a triangle", BPoint(70, 76), BPoint(70, 76), B_COMMAND_KEY, kTriangle, 8,
         0.5f},
        // Down and right at the centre deepens by 14.14.
        {"depth", kCentre, BPoint(80, 106), 0, kTriangle, 8 + 20 * 0.70710677f, 0.5f},
        // Vertex 1 dragged left across the line of vertex 0's spoke (x = 0)
        // stops 2 pixels short of it: at t = 15.32 / 27.32 - 0.001.
        {"vertex stops before a spoke",
         BPoint(87, 106),
         BPoint(60, 116),
         0,
         {{0, -20}, {17.32051f - 27.32051f * 0.55978f, 10 + 10 * 0.55978f}, {-17.32051f, 10}},
         8,
         0.5f},
        // Dragged to the frame's corner: onto the circle of radius 64.
        {"vertex kept within the half width",
         BPoint(87, 106),
         BPoint(200, 200),
         0,
         {{0, -20}, {45.2548f, 45.2548f}, {-17.32051f, 10}},
         8,
         0.5f},
        // From above the centre to its right: a quarter turn clockwise.
        {"turn",
         BPoint(70, 40),
         BPoint(126, 96),
         0,
         {{20, 0}, {-10, 17.32051f}, {-10, -17.32051f}},
         8,
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_in_application([&] {
            SCOPED_TRACE(c.what);
            std::unique_ptr<Transformer> tool = file.Make();
            Scalene* scalene = static_cast<Scalene*>(tool.get());
            EditorWindow shown(tool.get());
            ASSERT_NE(shown.editor, nullptr);
            shown.Press(c.from, c.to, c.modifiers);
            shown.window->Lock();
            expect_vertices(scalene, c.vertices, 0.02f);
            EXPECT_NEAR(scalene->GetDepth(), c.depth, 1e-3f);
            EXPECT_NEAR(scalene->GetRatio(), c.ratio, 1e-4f);
            EXPECT_EQ(scalene->NumberOfVerticies(), (int32)c.vertices.size());
            expect_derived_arrays(scalene);
            auto* form = static_cast<ScaleneDirectShader*>(shown.Shader("Scalene Form"));
            EXPECT_EQ(form->Count(), (int32)c.vertices.size());
            shown.window->Unlock();
        });
    }
}

TEST_F(ScaleneEditorTest, RatioComesBackFromASharpApexAt005)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        Scalene* scalene = static_cast<Scalene*>(tool.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        shown.Drag(kCentre, BPoint(20, 96), B_SHIFT_KEY);
        ASSERT_TRUE(wait_until_locked(shown.window, [&] { return scalene->GetRatio() == -1; }));
        shown.Drag(kCentre, BPoint(72, 96), B_SHIFT_KEY);
        ASSERT_TRUE(wait_until_locked(shown.window, [&] { return scalene->GetRatio() == 0.05f; }));
        // Left again while positive: back to no plateau.
        shown.Drag(kCentre, BPoint(69, 96), B_SHIFT_KEY);
        ASSERT_TRUE(wait_until_locked(shown.window, [&] { return scalene->GetRatio() == -1; }));
        shown.window->Lock();
        // No plateau: the preview shows the faces right up to the apex.
        QxDirectShader* form = shown.Shader("Scalene Form");
        EXPECT_EQ(form->ShadeBuffer()[(size_t)(64 + 1) * 129 + 64], 191);
        shown.window->Unlock();
    });
}

// Deleting needs more than three vertices and neighbours whose spokes turn
// the right way (less than 180 degrees apart through the deleted one).
TEST_F(ScaleneEditorTest, CommandClickDeletesAVertexWhereThePolygonStaysStarShaped)
{
    const std::vector<Vertex> quadrilateral = {{0, -20}, {20, 0}, {0, 20}, {-20, 5}};
    struct Case
    {
        const char* what;
        BPoint where;
        uint32 modifiers;
        std::vector<Vertex> vertices;
    };
    const Case cases[] = {
        {"neighbours 166 degrees apart",
         BPoint(70, 116),
         B_COMMAND_KEY,
         {{0, -20}, {20, 0}, {-20, 5}}},
        {"with Control too", BPoint(70, 116), B_CONTROL_KEY, {{0, -20}, {20, 0}, {-20, 5}}},
        // (0, -20) and (0, 20) are exactly opposite.
        {"neighbours opposite", BPoint(90, 96), B_COMMAND_KEY, quadrilateral},
        {"neighbours more than 180 degrees apart", BPoint(70, 76), B_COMMAND_KEY, quadrilateral},
        {"no vertex there", BPoint(80, 80), B_COMMAND_KEY, quadrilateral},
    };
    for (const Case& c : cases) {
        run_in_application([&] {
            SCOPED_TRACE(c.what);
            std::unique_ptr<Transformer> tool = file.Make();
            Scalene* scalene = static_cast<Scalene*>(tool.get());
            BMessage archive = polygon_archive(quadrilateral);
            ASSERT_EQ(tool->UnArchive(&archive), 0);
            EditorWindow shown(tool.get());
            ASSERT_NE(shown.editor, nullptr);
            shown.Press(c.where, c.where, c.modifiers);
            shown.window->Lock();
            expect_vertices(scalene, c.vertices, 1e-4f);
            EXPECT_EQ(scalene->NumberOfVerticies(), (int32)c.vertices.size());
            expect_derived_arrays(scalene);
            shown.window->Unlock();
        });
    }
}

TEST_F(ScaleneEditorTest, InitializeAndTheWritingMode)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        Scalene* scalene = static_cast<Scalene*>(tool.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        std::vector<Vertex> heptagon;
        for (int32 i = 0; i < 7; i++) {
            float angle = (float)i * 2 * 3.14159265f / 7;
            heptagon.push_back({30 * std::sin(angle), -30 * std::cos(angle)});
        }
        shown.window->Lock();
        BMessage archive = polygon_archive(heptagon);
        archive.AddFloat("depth", -5);
        archive.AddFloat("ratio", 0.25f);
        archive.AddInt32("writing_mode", 1);
        ASSERT_EQ(tool->UnArchive(&archive), 0);
        shown.editor->Initialize();
        auto* form = static_cast<ScaleneDirectShader*>(shown.Shader("Scalene Form"));
        EXPECT_EQ(form->Count(), 7);
        EXPECT_EQ(form->ShownDepth(), -5);
        EXPECT_EQ(form->ShownRatio(), 0.25f);
        // A dent's faces are lit from the other side: the right face of the
        // apex now faces the light.
        const uint16* field = form->ShadeBuffer();
        EXPECT_GT(field[(size_t)64 * 129 + 64 + 20], 230);
        EXPECT_LT(field[(size_t)64 * 129 + 64 - 20], 230);
        shown.window->Unlock();
        shown.Click(BPoint(186, 56));
        ASSERT_TRUE(
            wait_until_locked(shown.window, [&] { return scalene->GetWritingMode() == 0; }));
        shown.Click(BPoint(186, 56));
        ASSERT_TRUE(
            wait_until_locked(shown.window, [&] { return scalene->GetWritingMode() == 1; }));
    });
}
