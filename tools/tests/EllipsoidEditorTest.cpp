// The Ellipsoid editor in a window: its layout, its previews' shading, and
// drags on the form preview and presses on the writing-mode preview that
// change the tool's parameters.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QxAddOnEditorWindow.h>
#include <QxPreferenceOwner.h>
#include <pixels/FastMath.h>
#include <widgets/QxDDString.h>
#include <widgets/QxDDValueSlider.h>

#include "ShapeEditorTestSupport.h"

// For the tool's and the form shader's inline accessors.
#include "../ellipsoid/Ellipsoid.h"
#include "../ellipsoid/EllipsoidDirectShader.h"

namespace {

// The form preview straight from its definition, pixel by pixel (no
// mirroring), for a frame of width x height pixels.
std::vector<uint16> form_reference(float l1, float l2, float l3, float c, float s, bool pressedIn,
                                   int32 width, int32 height)
{
    const float lx = 0.7f, ly = 0, lz = -0.7f, ambient = 0.2f;
    const float scale = std::sqrt(0.75f);
    const float P = l1 * scale, Q = l2 * scale;
    const float H = pressedIn ? -l3 * 0.5f : l3 * 0.5f;
    std::vector<uint16> field((size_t)width * height);
    for (int32 j = 0; j < height; j++) {
        for (int32 i = 0; i < width; i++) {
            float x = (float)(i - (width - 1) / 2), y = (float)(j - (height - 1) / 2);
            float a = c * x + s * y, b = c * y - s * x;
            float shade;
            // The footprint as the clay primitive writes it.
            float P2 = P * P, Q2 = Q * Q;
            float A = c * c * Q2 + s * s * P2, B = 2 * c * s * (Q2 - P2);
            float C = c * c * P2 + s * s * Q2;
            if (A * x * x + B * x * y + C * y * y <= P2 * Q2) {
                float q = 1 - a * a / (l1 * l1) - b * b / (l2 * l2);
                float w = trsqrt(FM_GET_RECIPROCAL_ROOT_TABLE(), q);
                float dqdx = -2 * a * c / (l1 * l1) + 2 * b * s / (l2 * l2);
                float dqdy = -2 * a * s / (l1 * l1) - 2 * b * c / (l2 * l2);
                float gx = -H * dqdx * w, gy = H * dqdy * w;
                shade = std::fabs(gx * lx + gy * ly + lz) / std::sqrt(gx * gx + gy * gy + 1);
            } else {
                shade = std::fabs(lz);
            }
            field[(size_t)j * width + i] = preview_coefficient(shade, ambient);
        }
    }
    return field;
}

// The writing-mode preview from its definition.
std::vector<uint16> writing_mode_reference(int32 mode, int32 width, int32 height)
{
    const float lx = 0.4949f, ly = -0.4949f, lz = -0.7f, ambient = 0.2f;
    const float l1 = 48, l2 = 24, H = 7.5f;
    std::vector<uint16> field((size_t)width * height);
    for (int32 j = 0; j < height; j++) {
        for (int32 i = 0; i < width; i++) {
            float y = (float)(j - (height - 1) / 2);
            float xs[2] = {(float)i, (float)(i - (width - 1))};
            float q[2], gx[2], gy[2];
            bool in[2];
            for (int k = 0; k < 2; k++) {
                q[k] = 1 - xs[k] * xs[k] / (l1 * l1) - y * y / (l2 * l2);
                in[k] = q[k] >= 0.25f;
                float w = in[k] ? trsqrt(FM_GET_RECIPROCAL_ROOT_TABLE(), q[k]) : 0;
                gx[k] = -H * (-2 * xs[k] / (l1 * l1)) * w;
                gy[k] = H * (-2 * y / (l2 * l2)) * w;
            }
            float shade;
            if (!in[0] && !in[1]) {
                shade = std::max(0.0f, -lz);
            } else {
                float x = 0, yy = 0;
                if (in[0] && in[1] && mode == 0) {
                    x = gx[0] + gx[1];
                    yy = gy[0] + gy[1];
                } else {
                    int k = in[0] && in[1] ? (q[0] >= q[1] ? 0 : 1) : (in[0] ? 0 : 1);
                    x = gx[k];
                    yy = gy[k];
                }
                shade = std::max(0.0f, -(x * lx + yy * ly + lz)) / std::sqrt(x * x + yy * yy + 1);
            }
            field[(size_t)j * width + i] = preview_coefficient(shade, ambient);
        }
    }
    return field;
}

// The largest difference between a shader's field and a reference.
int max_difference(QxDirectShader* shader, const std::vector<uint16>& reference)
{
    const uint16* field = shader->ShadeBuffer();
    int worst = 0;
    for (size_t k = 0; k < reference.size(); k++)
        worst = std::max(worst, std::abs((int)field[k] - (int)reference[k]));
    return worst;
}

class EllipsoidEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    }

    LoadedTool file{"Ellipsoid"};
};

// The form preview's centre in the window.
const BPoint kCentre(70, 96);

} // namespace

TEST_F(EllipsoidEditorTest, LayoutOfThePanel)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        EXPECT_EQ(shown.editor->Bounds(), BRect(0, 0, 244, 172));
        EXPECT_STREQ(shown.editor->Name(), "");
        EXPECT_EQ(shown.editor->AddOn(), tool.get());
        ASSERT_NE(shown.view, nullptr);
        shown.window->Lock();
        EXPECT_EQ(shown.view->Frame(), shown.editor->Bounds());
        struct Expected
        {
            const char* name;
            BRect frame;
            const char* help;
        };
        const Expected drawers[] = {
            {"bg", BRect(0, 0, 244, 172), nullptr},
            {"strbg", BRect(), nullptr},
            {"str", BRect(), nullptr},
            {"Ellipsoid Form", BRect(6, 32, 134, 160), "Ellipsoid Form"},
            {"Writing Mode", BRect(154, 32, 218, 80), "Writing Mode"},
            {"spacing label", BRect(), nullptr},
            {"stamp spacing", BRect(140, 104, 238, 120), "Stamp spacing"},
            {"menu", BRect(214, 10, 238, 20), "Settings Menu"},
            {"reporter", BRect(), nullptr},
        };
        ASSERT_EQ(shown.view->CountDirectDrawers(), 9);
        for (int32 i = 0; i < 9; i++) {
            QxDirectDrawer* drawer = shown.view->DirectDrawerAt(i);
            EXPECT_STREQ(drawer->Name(), drawers[i].name);
            if (drawers[i].frame.IsValid()) {
                EXPECT_EQ(drawer->Frame(), drawers[i].frame) << drawers[i].name;
            }
            if (drawers[i].help != nullptr) {
                // The name, then lines on what the control does.
                EXPECT_EQ(first_line(drawer->HelpText()), drawers[i].help);
                EXPECT_NE(std::string(drawer->HelpText()).find('\n'), std::string::npos);
            }
        }
        auto* title = static_cast<QxDDString*>(shown.view->FindDirectDrawer("str"));
        EXPECT_STREQ(title->Text(), "Ellipsoid");
        // The title's plate: 93 pixels wide, or as wide as the title's font
        // needs.
        BRect plate = shown.view->FindDirectDrawer("strbg")->Frame();
        EXPECT_EQ(plate.LeftTop(), BPoint(0, 0));
        EXPECT_EQ(plate.bottom, 25);
        EXPECT_GE(plate.right, 93);
        EXPECT_GE(plate.right, title->Frame().right);
        EXPECT_EQ(title->Position(), BPoint(6, 0));
        auto* reporter = static_cast<QxDDString*>(shown.view->FindDirectDrawer("reporter"));
        EXPECT_EQ(reporter->Position(), BPoint(152, 150));
        EXPECT_EQ(shown.view->HelpTime(), QX_STANDARD_HELP_DELAY);
        QxDirectShader* form = shown.Shader("Ellipsoid Form");
        EXPECT_EQ(form->Flags(), 0x59);
        EXPECT_EQ(form->ShadowSize(), 8u);
        rgb_color colour = form->Color();
        EXPECT_EQ(colour.red, 230);
        EXPECT_EQ(colour.green, 216);
        EXPECT_EQ(colour.blue, 152);
        EXPECT_EQ(shown.Shader("Writing Mode")->Flags(), 0x59);
        shown.window->Unlock();
    });
}

TEST_F(EllipsoidEditorTest, PreviewsShadeTheToolsShape)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        shown.window->Lock();
        QxDirectShader* form = shown.Shader("Ellipsoid Form");
        ASSERT_EQ(form->ShadeWidth(), 129);
        const uint16* field = form->ShadeBuffer();
        auto at = [&](int32 x, int32 y) { return field[(size_t)(y + 64) * 129 + (x + 64)]; };
        // Flat (outside the footprint and at the top): |Lz| + ambient.
        EXPECT_EQ(at(0, 0), 230);
        EXPECT_EQ(at(-64, -64), 230);
        EXPECT_EQ(at(40, 0), 230);
        // Half-way out along the long axis, q = 0.75: the slope facing away
        // from the light and the one facing it.
        EXPECT_EQ(at(20, 0), 188);
        EXPECT_EQ(at(-20, 0), 264);
        EXPECT_LE(max_difference(form, form_reference(40, 30, 15, 1, 0, false, 129, 129)), 1);

        QxDirectShader* mode = shown.Shader("Writing Mode");
        ASSERT_EQ(mode->ShadeWidth(), 65);
        ASSERT_EQ(mode->ShadeHeight(), 49);
        // Where the two caps meet at the middle, their slopes cancel in the
        // sum.
        EXPECT_EQ(mode->ShadeBuffer()[24 * 65 + 32], 230);
        EXPECT_LE(max_difference(mode, writing_mode_reference(0, 65, 49)), 1);
        shown.window->Unlock();

        // The marks: the centre and the ends of both footprint axes, with
        // corners half the mark and half the shaded pixel.
        uint32 centre = shown.Pixel(70, 96);
        EXPECT_EQ(centre, HOTSPOT_PIXEL);
        rgb_color colour = {230, 216, 152, 255};
        shown.window->Lock();
        uint16 cornerShade = field[(size_t)63 * 129 + 63];
        shown.window->Unlock();
        EXPECT_EQ(shown.Pixel(69, 95),
                  byte_average(shaded_pixel(colour, cornerShade), HOTSPOT_PIXEL));
        // 70 ± 40·sqrt(0.75) and 96 ± 30·sqrt(0.75), truncated.
        EXPECT_EQ(shown.Pixel(104, 96), HOTSPOT_PIXEL);
        EXPECT_EQ(shown.Pixel(35, 96), HOTSPOT_PIXEL);
        EXPECT_EQ(shown.Pixel(70, 121), HOTSPOT_PIXEL);
        EXPECT_EQ(shown.Pixel(70, 70), HOTSPOT_PIXEL);
        EXPECT_NE(shown.Pixel(80, 96), HOTSPOT_PIXEL);
    });
}

// One drag on the form preview per case, from a fresh tool (l1 40, l2 30, l3
// 15, depth 7.5, axis (1, 0)); the release gives the tool the new shape.
TEST_F(EllipsoidEditorTest, FormDragsChangeTheTool)
{
    const float s = std::sqrt(0.75f);
    auto root = [](float v) { return tsqrt(FM_GET_ROOT_TABLE(), v); };
    struct Case
    {
        const char* what;
        BPoint from, to;
        float l1, l2, l3, depth, cosinus, sinus;
    };
    const Case cases[] = {
        // The l1 end at 70 + 34.64 follows the pointer's distance.
        {"l1 out", BPoint(104, 96), BPoint(120, 96), root(2500) / s, 30, 15, 7.5f, 1, 0},
        {"l1 from the other end", BPoint(36, 96), BPoint(40, 96), root(900) / s, 30, 15, 7.5f, 1,
         0},
        {"l1 at least 7", BPoint(104, 96), BPoint(72, 96), 7 / s, 30, 15, 7.5f, 1, 0},
        {"l1 at most 64", BPoint(104, 96), BPoint(140, 96), 64 / s, 30, 15, 7.5f, 1, 0},
        {"l2", BPoint(70, 121), BPoint(70, 136), 40, root(1600) / s, 15, 7.5f, 1, 0},
        // Up and to the left raises the bump by 7.07.
        {"higher", kCentre, BPoint(65, 91), 40, 30, 15 + 10 * 0.70710677f,
         (15 + 10 * 0.70710677f) / 2, 1, 0},
        // Down and right by more than the height: a dent of height 7.
        {"through to a dent", kCentre, BPoint(80, 106), 40, 30, 7, -3.5f, 1, 0},
        // From straight above the centre to its right: a quarter turn.
        {"turn", BPoint(70, 40), BPoint(126, 96), 40, 30, 15, 7.5f, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_in_application([&] {
            SCOPED_TRACE(c.what);
            std::unique_ptr<Transformer> tool = file.Make();
            Ellipsoid* ellipsoid = static_cast<Ellipsoid*>(tool.get());
            EditorWindow shown(tool.get());
            ASSERT_NE(shown.editor, nullptr);
            shown.Drag(c.from, c.to);
            ASSERT_TRUE(wait_until_locked(
                shown.window,
                [&] {
                    return std::fabs(ellipsoid->GetL1() - c.l1) < 1e-3f &&
                           std::fabs(ellipsoid->GetL2() - c.l2) < 1e-3f &&
                           std::fabs(ellipsoid->GetL3() - c.l3) < 1e-3f &&
                           std::fabs(ellipsoid->GetDepth() - c.depth) < 1e-3f &&
                           std::fabs(ellipsoid->GetCosinus() - c.cosinus) < 1e-5f &&
                           std::fabs(ellipsoid->GetSinus() - c.sinus) < 1e-5f;
                }))
                << ellipsoid->GetL1() << " " << ellipsoid->GetL2() << " " << ellipsoid->GetL3()
                << " " << ellipsoid->GetDepth() << " " << ellipsoid->GetCosinus() << " "
                << ellipsoid->GetSinus();
            shown.window->Lock();
            // The preview shows what the tool now has.
            auto* form = static_cast<EllipsoidDirectShader*>(shown.Shader("Ellipsoid Form"));
            const ellipsoid_form& shape = form->Shape();
            EXPECT_EQ(shape.pressed_in, c.depth < 0);
            EXPECT_EQ(shape.l1, ellipsoid->GetL1());
            EXPECT_EQ(shape.l3, ellipsoid->GetL3());
            EXPECT_EQ(shape.sinus, ellipsoid->GetSinus());
            EXPECT_LE(
                max_difference(form, form_reference(shape.l1, shape.l2, shape.l3, shape.cosinus,
                                                    shape.sinus, shape.pressed_in, 129, 129)),
                1);
            EXPECT_EQ(ellipsoid->GetWritingMode(), 0);
            shown.window->Unlock();
        });
    }
}

// Turning with vectors of table precision must not stretch the axis: its
// length stays 1 through many steps of one drag.
TEST_F(EllipsoidEditorTest, TurningKeepsTheAxisAUnitVector)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        Ellipsoid* ellipsoid = static_cast<Ellipsoid*>(tool.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        auto* form = static_cast<EllipsoidDirectShader*>(shown.Shader("Ellipsoid Form"));
        ASSERT_EQ(BTestInput::MouseDown(shown.window, BPoint(70, 40)), B_OK);
        // Twice round the centre at radius 70, in steps of 3.75 degrees, each
        // waited for so that every one is a sample of its own. At that
        // distance the table roots are coarse enough that unnormalised turns
        // would stretch the axis by some 2 % a round.
        for (int32 k = 1; k <= 192; k++) {
            float angle = (float)k * 3.14159265f / 48;
            BPoint to(std::round(70 + 70 * std::sin(angle)), std::round(96 - 70 * std::cos(angle)));
            ASSERT_EQ(BTestInput::MouseMoved(shown.window, to, B_PRIMARY_MOUSE_BUTTON), B_OK);
            float dx = to.x - 70, dy = to.y - 96;
            ASSERT_TRUE(wait_until_locked(shown.window, [&] {
                // The axis points where the pointer does, a quarter turn
                // behind, as it started straight up with the axis at (1, 0).
                const ellipsoid_form& shape = form->Shape();
                float length = std::sqrt(dx * dx + dy * dy);
                return std::fabs(shape.cosinus - (-dy / length)) < 2e-3f &&
                       std::fabs(shape.sinus - (dx / length)) < 2e-3f;
            })) << k;
        }
        ASSERT_EQ(BTestInput::MouseUp(shown.window, BPoint(70, 26)), B_OK);
        ASSERT_TRUE(
            wait_until_locked(shown.window, [&] { return ellipsoid->GetCosinus() > 0.99f; }));
        shown.window->Lock();
        float c = ellipsoid->GetCosinus(), s = ellipsoid->GetSinus();
        EXPECT_NEAR(c * c + s * s, 1, 1e-5f);
        shown.window->Unlock();
    });
}

TEST_F(EllipsoidEditorTest, PressesOnTheWritingModePreviewToggleTheMode)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        Ellipsoid* ellipsoid = static_cast<Ellipsoid*>(tool.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        QxDirectShader* mode = shown.Shader("Writing Mode");
        shown.Click(BPoint(186, 56));
        ASSERT_TRUE(
            wait_until_locked(shown.window, [&] { return ellipsoid->GetWritingMode() == 1; }));
        shown.window->Lock();
        // The higher cap wins where they overlap: the left one's slope at
        // the middle, q1 = q2.
        EXPECT_EQ(mode->ShadeBuffer()[24 * 65 + 32], 189);
        EXPECT_LE(max_difference(mode, writing_mode_reference(1, 65, 49)), 1);
        shown.window->Unlock();
        // A second press restores the first mode, with any button.
        ASSERT_EQ(BTestInput::MouseDown(shown.window, BPoint(160, 40), B_SECONDARY_MOUSE_BUTTON),
                  B_OK);
        ASSERT_EQ(BTestInput::MouseUp(shown.window, BPoint(160, 40)), B_OK);
        ASSERT_TRUE(
            wait_until_locked(shown.window, [&] { return ellipsoid->GetWritingMode() == 0; }));
        shown.window->Lock();
        EXPECT_EQ(mode->ShadeBuffer()[24 * 65 + 32], 230);
        shown.window->Unlock();
        // A mode other than 0 and 1 goes back to 0.
        shown.window->Lock();
        ellipsoid->SetWritingMode(2);
        shown.window->Unlock();
        shown.Click(BPoint(186, 56));
        ASSERT_TRUE(
            wait_until_locked(shown.window, [&] { return ellipsoid->GetWritingMode() == 0; }));
    });
}

TEST_F(EllipsoidEditorTest, InitializeShowsTheToolsNewParameters)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        Ellipsoid* ellipsoid = static_cast<Ellipsoid*>(tool.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        shown.window->Lock();
        BMessage archive;
        archive.AddFloat("l1", 50);
        archive.AddFloat("l2", 20);
        archive.AddFloat("l3", 30);
        archive.AddFloat("depth", -9);
        archive.AddFloat("cosinus", 0.6f);
        archive.AddFloat("sinus", 0.8f);
        archive.AddInt32("writing_mode", 1);
        ASSERT_EQ(tool->UnArchive(&archive), 0);
        shown.editor->Initialize();
        auto* form = static_cast<EllipsoidDirectShader*>(shown.Shader("Ellipsoid Form"));
        const ellipsoid_form& shape = form->Shape();
        EXPECT_EQ(shape.l1, 50);
        EXPECT_EQ(shape.l2, 20);
        EXPECT_EQ(shape.l3, 30);
        EXPECT_EQ(shape.cosinus, 0.6f);
        EXPECT_EQ(shape.sinus, 0.8f);
        EXPECT_EQ(shape.depth_ratio, 0.5f);
        EXPECT_TRUE(shape.pressed_in);
        EXPECT_LE(max_difference(form, form_reference(50, 20, 30, 0.6f, 0.8f, true, 129, 129)), 1);
        EXPECT_LE(max_difference(shown.Shader("Writing Mode"), writing_mode_reference(1, 65, 49)),
                  1);
        // Nothing waits to be applied: the tool keeps what it has.
        shown.editor->ApplyChanges();
        EXPECT_EQ(ellipsoid->GetDepth(), -9);
        shown.window->Unlock();
    });
}

// The settings triangle opens the tool's parameter-set menu; a stored set
// chosen there becomes the tool's parameters and the editor shows them.
TEST_F(EllipsoidEditorTest, SettingsMenuAppliesAStoredSet)
{
    run_in_application([&] {
        entry_ref ref;
        QxPreferenceOwner owner(&ref);
        BMessage wide('Para');
        wide.AddFloat("l1", 60);
        wide.AddFloat("l2", 25);
        wide.AddFloat("l3", 10);
        wide.AddFloat("depth", -5);
        wide.AddFloat("cosinus", 0);
        wide.AddFloat("sinus", 1);
        wide.AddInt32("writing_mode", 1);
        BMessage sets;
        sets.AddMessage("Wide", &wide);
        owner.SetPreference(&sets, true);
        BMessage archive;
        archive.AddPointer(QX_PREFERENCE_OWNER_KEY, &owner);
        std::unique_ptr<Transformer> tool = file.Make(&archive);
        Ellipsoid* ellipsoid = static_cast<Ellipsoid*>(tool.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);
        shown.window->Lock();
        *tool->EditorViewMessenger() = BMessenger(shown.editor);
        shown.window->Unlock();

        std::vector<std::string> offered;
        BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
            offered = items;
            auto found = std::find(items.begin(), items.end(), "Wide");
            return found == items.end() ? (int32)-1 : (int32)(found - items.begin());
        });
        shown.Click(BPoint(226, 15));
        auto* form = static_cast<EllipsoidDirectShader*>(shown.Shader("Ellipsoid Form"));
        ASSERT_TRUE(wait_until_locked(shown.window, [&] { return form->Shape().l1 == 60; }));
        BTestInput::AnswerMenus(nullptr);
        EXPECT_EQ(offered.back(), "Wide");
        shown.window->Lock();
        EXPECT_EQ(ellipsoid->GetDepth(), -5);
        EXPECT_TRUE(form->Shape().pressed_in);
        EXPECT_EQ(form->Shape().sinus, 1);
        EXPECT_LE(max_difference(shown.Shader("Writing Mode"), writing_mode_reference(1, 65, 49)),
                  1);
        *tool->EditorViewMessenger() = BMessenger();
        shown.window->Unlock();
    });
}

// In the framework's add-on editor window: a drag changes the tool, Revert
// gives it back the parameters it had when the window opened.
TEST_F(EllipsoidEditorTest, RevertInTheEditorWindowUndoesDrags)
{
    run_in_application([&] {
        std::unique_ptr<Transformer> tool = file.Make();
        Ellipsoid* ellipsoid = static_cast<Ellipsoid*>(tool.get());
        auto* window = new QxAddOnEditorWindow(tool.get(), false);
        ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
        window->Lock();
        EXPECT_STREQ(window->Title(), "Ellipsoid");
        EXPECT_EQ(window->Bounds(), BRect(0, 0, 244, 212));
        EXPECT_EQ(tool->EditorView(), window->EditorView());
        auto* view = static_cast<QxBitmapView*>(window->EditorView()->FindView("qxbitmapview"));
        auto* form = static_cast<EllipsoidDirectShader*>(view->FindDirectDrawer("Ellipsoid Form"));
        window->Unlock();
        // From the centre: the height, first through to a dent of 7, then
        // 60·0.7071 deeper.
        const float heights[2] = {7, 7 + 60 * 0.70710677f};
        const BPoint ends[2] = {BPoint(120, 96), BPoint(130, 96)};
        for (int32 k = 0; k < 2; k++) {
            ASSERT_EQ(BTestInput::MouseDown(window, BPoint(70, 96)), B_OK);
            ASSERT_EQ(BTestInput::MouseMoved(window, ends[k], B_PRIMARY_MOUSE_BUTTON), B_OK);
            ASSERT_EQ(BTestInput::MouseUp(window, ends[k]), B_OK);
            ASSERT_TRUE(wait_until_locked(window, [&] {
                return std::fabs(ellipsoid->GetL3() - heights[k]) < 1e-3f;
            })) << k;
            window->PostMessage(QX_EDITOR_APPLY);
            window->Lock();
            ellipsoid->SetWritingMode(1);
            window->Unlock();
        }
        // While a drag lasts the reporter names the value; the release
        // empties it.
        auto* reporter = static_cast<QxDDString*>(view->FindDirectDrawer("reporter"));
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(70, 96)), B_OK);
        ASSERT_EQ(BTestInput::MouseMoved(window, BPoint(60, 86), B_PRIMARY_MOUSE_BUTTON), B_OK);
        std::string shown;
        ASSERT_TRUE(wait_until_locked(window, [&] {
            shown = reporter->Text();
            return !shown.empty();
        }));
        EXPECT_EQ(shown.substr(0, 7), "Depth: ");
        EXPECT_EQ(shown.substr(shown.size() - 3), " px");
        ASSERT_EQ(BTestInput::MouseUp(window, BPoint(60, 86)), B_OK);
        ASSERT_TRUE(
            wait_until_locked(window, [&] { return std::string(reporter->Text()).empty(); }));

        // The spacing slider: a press at the track's right end sets the
        // largest spacing (400 %); Revert brings back a quarter.
        auto spacing = [&] {
            BMessage archive;
            tool->Archive(&archive, true);
            return archive.GetFloat("stamp_spacing", -1);
        };
        auto* slider = static_cast<QxDDValueSlider*>(view->FindDirectDrawer("stamp spacing"));
        BRect track = slider->TrackFrame();
        BPoint right(track.right, (track.top + track.bottom) / 2);
        ASSERT_EQ(BTestInput::MouseDown(window, right), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(window, right), B_OK);
        ASSERT_TRUE(wait_until_locked(window, [&] { return spacing() == 4.0f; }));

        window->PostMessage(QX_EDITOR_REVERT);
        ASSERT_TRUE(wait_until_locked(window, [&] { return spacing() == 0.25f; }));
        ASSERT_TRUE(wait_until_locked(window, [&] {
            return ellipsoid->GetL3() == 15 && ellipsoid->GetDepth() == 7.5f &&
                   ellipsoid->GetWritingMode() == 0 && form->Shape().l3 == 15;
        }));
        window->Lock();
        window->Quit();
    });
}
