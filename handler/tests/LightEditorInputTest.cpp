// The illumination editor in a running window, driven through the test
// input: knob drags change the matter's lighting by the movement along the
// knob's direction times its sensitivity, the colour setter edits one or all
// three intensities, and a press on the probe's rim next to the colour knobs
// reaches the probe.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <Application.h>
#include <BoundedWait.h>
#include <InterfaceDefs.h>
#include <Locker.h>
#include <Matter.h>
#include <OS.h>
#include <TestInput.h>
#include <Window.h>
#include <clay/QxDDClayKnob.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDString.h>

#include "HandlerTestSupport.h"
#include "LightEditorTestSupport.h"
#include "document/TovoDocument.h"
#include "light/LightAndMagicColorSetter.h"
#include "light/LightAndMagicIlluminationProbe.h"

namespace {

// The editor at S = (10, 10) in a 200 x 170 window: probe at (60, 60).
struct WindowFixture
{
    // The host is created before the window that takes it in, and the constructor returns only
    // when the window is up, so tests can send input at once.
    WindowFixture() : editor(BPoint(10, 10), BRect(0, 0, 199, 169))
    {
        // Clears buttons and modifier keys that an earlier test may have left set.
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
        // Once added, the view belongs to the window, which deletes it with its other children;
        // the fixture must not count it as its own.
        editor.hostOwned = false;
        window = new BWindow(BRect(100, 100, 299, 269), "light", B_TITLED_WINDOW, 0);
        window->AddChild(editor.host);
        window->Show();
        EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
    }
    ~WindowFixture()
    {
        // The thread id is read first because Quit destroys the window object. Waiting for the
        // thread makes sure that it has ended before the editor member, with its document, is
        // destroyed after this body.
        thread_id thread = window->Thread();
        window->Lock();
        window->Quit();
        wait_for_thread(thread, nullptr);
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    }

    // Copies the matter's lighting under the document lock, since the window's thread may be
    // changing it. Callers pass null for the part they do not want.
    void Lighting(illumination_t* il, material_t* m)
    {
        BAutolock guard(editor.document->DocumentLock());
        editor.document->GetMatter()->Illumination(il, m);
    }
    // Presses at from, moves by delta in ten steps with the keys held, waits
    // until the probe shows the lighting that reached() accepts (the drag
    // has taken in the last position), releases, and waits until the matter
    // has it too.
    using Reached = std::function<bool(const illumination_t&, const material_t&)>;
    // A failed ASSERT leaves only this method and not the test that called it, so the callers' own
    // checks still run.
    void Drag(BPoint from, BPoint delta, uint32 modifiers, const Reached& reached)
    {
        const uint32 held = B_PRIMARY_MOUSE_BUTTON;
        ASSERT_EQ(BTestInput::MouseDown(window, from, held, modifiers), B_OK);
        for (int32 step = 1; step <= 10; step++) {
            // The division is done in floats, so a delta of 10 gives offsets 1, 2 and so on to 10,
            // and the last step lands exactly on from + delta, where the release happens.
            BPoint to(from.x + delta.x * step / 10, from.y + delta.y * step / 10);
            ASSERT_EQ(BTestInput::MouseMoved(window, to, held, modifiers), B_OK);
        }
        ASSERT_TRUE(wait_until([&] {
            illumination_t il;
            material_t m;
            editor.probe->Illumination(&il, &m);
            return reached(il, m);
        }));
        // The button mask is 0 because the button is up by now, while the modifier keys are still
        // held.
        ASSERT_EQ(BTestInput::MouseUp(window, from + delta, 0, modifiers), B_OK);
        ASSERT_TRUE(wait_until([&] {
            illumination_t il;
            material_t m;
            Lighting(&il, &m);
            return reached(il, m);
        }));
    }

    LightEditorFixture editor;
    BWindow* window;
};

// One knob with its drag. Exactly one of the two member pointers is set and tells whether the
// value lives in the material or in the light; the code that reads the value relies on this.
struct KnobCase
{
    BPoint centre;
    BPoint direction; // from the probe's centre to the knob's
    BPoint delta;
    float sensitivity;
    float material_t::*materialField;
    float illumination_t::*lightField;
    float start;
};

} // namespace

TEST(LightEditorInputTest, KnobDragsChangeTheMattersLighting)
{
    // Each centre is the probe's centre (60, 60) plus the direction, as 60 - 33 = 27 and 60 + 37 =
    // 97 for k_d. The values for k_d and k_a start at 1, and their drags lead downwards.
    const KnobCase cases[] = {
        {BPoint(27, 97), BPoint(-33, 37), BPoint(10, 0), 0.005f, &material_t::k_d, nullptr, 1},
        {BPoint(42, 110), BPoint(-18, 50), BPoint(0, -20), 0.005f, &material_t::k_a, nullptr, 1},
        {BPoint(70, 117), BPoint(10, 57), BPoint(0, 10), 0.005f, &material_t::k_s, nullptr, 0.5f},
        {BPoint(150, 75), BPoint(90, 15), BPoint(40, 0), 0.005f, nullptr, &illumination_t::hardness,
         0.8f},
        {BPoint(139, 100), BPoint(79, 40), BPoint(0, 30), 0.005f, nullptr,
         &illumination_t::shadow_intensity, 0.8f},
    };
    run_in_application([&] {
        for (const KnobCase& c : cases) {
            // A new window and document for each case, so that the start values in the table hold.
            WindowFixture f;
            float length = std::hypot(c.direction.x, c.direction.y);
            // The start plus the movement projected on the unit direction, times the sensitivity.
            // For k_d the direction is (-33, 37) with length 49.58, so moving 10 to the right
            // gives -330 / 49.58 = -6.66 pixels, and 1 - 6.66 * 0.005 = 0.967.
            float expected = c.start + (c.delta.x * c.direction.x / length +
                                        c.delta.y * c.direction.y / length) *
                                           c.sensitivity;
            auto value_of = [&](const illumination_t& il, const material_t& m) {
                return c.materialField != nullptr ? m.*c.materialField : il.*c.lightField;
            };
            f.Drag(c.centre, c.delta, 0, [&](const illumination_t& il, const material_t& m) {
                return std::fabs(value_of(il, m) - expected) < 1e-5f;
            });
            illumination_t il;
            material_t m;
            f.Lighting(&il, &m);
            float value = c.materialField != nullptr ? m.*c.materialField : il.*c.lightField;
            EXPECT_NEAR(value, expected, 1e-5f) << c.centre.x << ", " << c.centre.y;
            // The probe shows the same value; its light is its own.
            illumination_t probeLight;
            material_t probeMaterial;
            f.editor.probe->Illumination(&probeLight, &probeMaterial);
            float shown = c.materialField != nullptr ? probeMaterial.*c.materialField
                                                     : probeLight.*c.lightField;
            // Compared exactly, since the matter has to hold the very value the probe shows and
            // not one worked out anew.
            EXPECT_EQ(shown, value);
            EXPECT_NEAR(probeLight.light_z, -0.57735f, 1e-5f);
            // The two light directions differ, x being about 0.894 here and z about -0.577 in the
            // probe, so a release that copied the probe's direction into the matter would be
            // noticed.
            EXPECT_NEAR(il.light_x, 1 / std::sqrt(1.25f), 1e-6f);
        }
    });
}

// 20 pixels along (1, 1) at 0.25 a pixel: 50 + 7.07, shown truncated.
TEST(LightEditorInputTest, ExponentKnobMovesTheWholeSteps)
{
    run_in_application([] {
        WindowFixture f;
        // The ten moves add about 0.7 each. Cutting the value to a whole number after every move
        // would leave it at 50, so 57 is reached only if fractions are kept during the drag.
        f.Drag(BPoint(102, 102), BPoint(20, 20), 0,
               [](const illumination_t&, const material_t& m) { return m.exponent == 57; });
        material_t m;
        f.Lighting(nullptr, &m);
        EXPECT_EQ(m.exponent, 57);
        EXPECT_EQ(*f.editor.probe->EX(), 57);
    });
}

// Without modifiers a drag changes one point light intensity, with Shift one ambient intensity;
// Option extends either to all three colours.
struct ColorCase
{
    BPoint knob;
    BPoint direction;
    BPoint delta;
    uint32 modifiers;
    float point[3]; // I_p before the drag
    float pointAfter[3];
    float ambientAfter[3];
};

TEST(LightEditorInputTest, ColorSetterEditsOneOrAllIntensities)
{
    // Red knob (97, 27), green (110, 42), blue (117, 70).
    const float red = -10 * 37 / std::hypot(37.0f, 33.0f) * 0.005f;
    // The movement is horizontal, so only the x part of the direction counts: 20 * 50 / 53.14 =
    // 18.8 pixels, times 0.005 is about 0.094.
    const float green = 20 * 50 / std::hypot(50.0f, 18.0f) * 0.005f;
    const float blueDown = -30 * 57 / std::hypot(57.0f, 10.0f) * 0.005f;
    // With Option the largest intensity takes the movement and the others follow in proportion,
    // even though the green knob is dragged: 0.8, 0.4, 0.2 become about 0.894, 0.447, 0.224.
    const ColorCase cases[] = {
        {BPoint(97, 27),
         BPoint(37, -33),
         BPoint(-10, 0),
         0,
         {0.8f, 0.8f, 0.8f},
         {0.8f + red, 0.8f, 0.8f},
         {0.4f, 0.4f, 0.4f}},
        {BPoint(97, 27),
         BPoint(37, -33),
         BPoint(-10, 0),
         B_SHIFT_KEY,
         {0.8f, 0.8f, 0.8f},
         {0.8f, 0.8f, 0.8f},
         {0.4f + red, 0.4f, 0.4f}},
        // All three keep their ratios (hue and saturation).
        {BPoint(110, 42),
         BPoint(50, -18),
         BPoint(20, 0),
         B_OPTION_KEY,
         {0.8f, 0.4f, 0.2f},
         {0.8f + green, (0.8f + green) / 2, (0.8f + green) / 4},
         {0.4f, 0.4f, 0.4f}},
        // Grey ambient light stays grey.
        {BPoint(117, 70),
         BPoint(57, 10),
         BPoint(-30, 0),
         B_SHIFT_KEY | B_OPTION_KEY,
         {0.8f, 0.8f, 0.8f},
         {0.8f, 0.8f, 0.8f},
         {0.4f + blueDown, 0.4f + blueDown, 0.4f + blueDown}},
    };
    run_in_application([&] {
        for (const ColorCase& c : cases) {
            WindowFixture f;
            LightAndMagicIlluminationProbe* probe = f.editor.probe;
            *probe->IPR() = c.point[0];
            *probe->IPG() = c.point[1];
            *probe->IPB() = c.point[2];
            f.Drag(c.knob, c.delta, c.modifiers, [&](const illumination_t& il, const material_t&) {
                // Point light first, ambient light second, so now[3 + i] is the ambient partner of
                // now[i]. All six must fit, which means that a drag that also alters a value it
                // should leave alone makes the wait fail.
                const float now[6] = {il.I_p_r, il.I_p_g, il.I_p_b, il.I_a_r, il.I_a_g, il.I_a_b};
                for (int32 i = 0; i < 3; i++)
                    if (std::fabs(now[i] - c.pointAfter[i]) > 1e-5f ||
                        std::fabs(now[3 + i] - c.ambientAfter[i]) > 1e-5f)
                        return false;
                return true;
            });
            illumination_t il;
            f.Lighting(&il, nullptr);
            EXPECT_NEAR(il.I_p_r, c.pointAfter[0], 1e-5f) << c.modifiers;
            EXPECT_NEAR(il.I_p_g, c.pointAfter[1], 1e-5f) << c.modifiers;
            EXPECT_NEAR(il.I_p_b, c.pointAfter[2], 1e-5f) << c.modifiers;
            EXPECT_NEAR(il.I_a_r, c.ambientAfter[0], 1e-5f) << c.modifiers;
            EXPECT_NEAR(il.I_a_g, c.ambientAfter[1], 1e-5f) << c.modifiers;
            EXPECT_NEAR(il.I_a_b, c.ambientAfter[2], 1e-5f) << c.modifiers;
            // The value shown while dragging is gone after the release.
            f.window->Lock();
            // Read under the window's lock because the window's thread changes this text.
            EXPECT_STREQ(f.editor.info->Text(), "");
            f.window->Unlock();
        }
    });
}

// With shadows only the colour setter is disabled and ignores presses; a
// press between the colour knobs reaches the probe under the setter's frame.
TEST(LightEditorInputTest, ShadowsOnlyDisablesTheColorSetter)
{
    run_in_application([] {
        WindowFixture f;
        LightAndMagicIlluminationProbe* probe = f.editor.probe;
        // About 33.5 pixels from the probe's centre (60, 60), so inside its radius of 39, and
        // clear of the three colour knobs.
        BPoint rim(92, 50);
        f.window->Lock();
        // The point must lie in the setter's frame, otherwise reaching the probe would say nothing
        // about presses passing through the setter.
        ASSERT_TRUE(f.editor.colors->Frame().Contains(rim));
        EXPECT_EQ(f.editor.host->DirectDrawerUnderMouse(rim, false), probe);
        f.window->Unlock();
        ASSERT_EQ(BTestInput::MouseDown(f.window, rim), B_OK);
        ASSERT_EQ(BTestInput::MouseUp(f.window, rim), B_OK);
        // One click takes the probe from both layers to shadows only. The input is handled in the
        // window's thread, so the result is waited for.
        ASSERT_TRUE(wait_until([&] {
            BAutolock guard(f.editor.document->DocumentLock());
            return f.editor.document->GetMatter()->LayerState() == (2 | MATTER_LAYER_RUBBER);
        }));
        EXPECT_FALSE(f.editor.colors->IsEnabled());
        float before = *probe->IPR();
        // The window starts at (100, 100) on the screen, so this is the red knob's centre (97, 27)
        // in screen coordinates.
        BTestInput::SetPointer(BPoint(197, 127), B_PRIMARY_MOUSE_BUTTON, 0);
        // Called directly, past the host's search for the drawer under the mouse, so it is the
        // disabled setter itself that has to ignore the press.
        f.editor.colors->MouseDown(BPoint(97, 27), B_PRIMARY_MOUSE_BUTTON, 1, 0);
        BTestInput::SetPointer(BPoint(197, 127), 0, 0);
        EXPECT_EQ(*probe->IPR(), before);
    });
}

namespace {

// The text of a help window now open, "" when none.
std::string shown_help()
{
    // WindowAt gives null past the last window, which ends the loop.
    for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
        if (window->Title() == nullptr || std::strcmp(window->Title(), "Help Window") != 0)
            continue;
        if (!window->Lock())
            continue;
        std::string text;
        auto* view = dynamic_cast<QxBitmapView*>(window->FindView("mainview"));
        // Either lookup may find nothing; the text then stays empty and the search goes on with
        // the next window.
        if (auto* string = view ? dynamic_cast<QxDDString*>(view->FindDirectDrawer("helptext"))
                                : nullptr)
            text = string->Text();
        // The state and the text are both taken while the window is locked, and the text is a
        // copy, so neither depends on the window after the unlock.
        bool hidden = window->IsHidden();
        window->Unlock();
        if (!hidden && !text.empty())
            return text;
    }
    return std::string();
}

struct HoverCase
{
    const char* knob;
    BPoint centre;
    const char* firstLine;
};

} // namespace

// Resting on a knob opens its help beside the pointer; moving off closes it.
TEST(LightEditorInputTest, HoverHelpAppearsOnEachKnob)
{
    const HoverCase cases[] = {
        {"illumination probe", BPoint(60, 60), "Illumination probe"},
        {"exponent knob", BPoint(102, 102), "Specularity"},
        {"k_s knob", BPoint(70, 117), "Specular reflection coefficient"},
        {"k_a knob", BPoint(42, 110), "Ambient reflection coefficient"},
        {"k_d knob", BPoint(27, 97), "Diffuse reflection coefficient"},
        {"blue knob", BPoint(117, 70), "Blue intensities"},
        {"green knob", BPoint(110, 42), "Green intensities"},
        {"red knob", BPoint(97, 27), "Red intensities"},
        {"hardness knob", BPoint(150, 75), "Size of the penumbra"},
        {"shadow_intensity knob", BPoint(139, 100), "Relative intensity of the umbra"},
    };
    run_in_application([&] {
        WindowFixture f;
        f.window->Lock();
        // Help is shown in a window of its own, which is why shown_help searches the application's
        // windows.
        f.editor.host->SetHelpMode(QX_HELP_IN_WINDOW, QX_STANDARD_HELP_DELAY, nullptr);
        f.window->Unlock();
        f.window->Activate();
        ASSERT_EQ(BTestInput::WaitForWindow(f.window), B_OK);
        // Right of the panel, over no drawer.
        const BPoint away = f.window->ConvertToScreen(BPoint(190, 160));
        for (const HoverCase& c : cases) {
            BTestInput::SetPointer(away, 0);
            // Both the host's state and the help window must be clear before the next knob, or the
            // previous knob's text could be taken for the new one.
            ASSERT_TRUE(wait_until([&] {
                return !f.editor.host->IsHelpTextActive() && shown_help().empty();
            })) << c.knob;
            // SetPointer works in screen coordinates, while the table holds the window's own.
            BTestInput::SetPointer(f.window->ConvertToScreen(c.centre), 0);
            std::string help;
            ASSERT_TRUE(wait_until([&] {
                help = shown_help();
                return !help.empty();
            })) << c.knob;
            // Without a line break, find gives npos and substr returns the whole text.
            EXPECT_EQ(help.substr(0, help.find('\n')), c.firstLine) << c.knob;
            f.window->Lock();
            QxDirectDrawer* drawer = f.editor.host->FindDirectDrawer((char*)c.knob);
            // A knob that is not found counts as an empty text, which differs from the non-empty
            // help and fails the check without dereferencing null.
            EXPECT_STREQ(drawer != nullptr ? drawer->HelpText() : "", help.c_str()) << c.knob;
            f.window->Unlock();
        }
        BTestInput::SetPointer(away, 0);
        ASSERT_TRUE(wait_until([&] { return shown_help().empty(); }));
    });
}

struct DragTextCase
{
    BPoint knob;
    BPoint delta;
    uint32 modifiers;
    const char* prefix;
};

// While a knob is dragged the info string names what changes.
TEST(LightEditorInputTest, DragShowsTheNameBeforeTheValue)
{
    const DragTextCase cases[] = {
        {BPoint(27, 97), BPoint(10, 0), 0, "Diffuse: "},
        {BPoint(102, 102), BPoint(10, 10), 0, "Specularity: "},
        {BPoint(150, 75), BPoint(10, 0), 0, "Penumbra: "},
        {BPoint(97, 27), BPoint(-10, 0), 0, "Red light: "},
        {BPoint(110, 42), BPoint(10, 0), B_SHIFT_KEY, "Green ambient: "},
        {BPoint(117, 70), BPoint(10, 0), B_OPTION_KEY, "Light: "},
    };
    run_in_application([&] {
        for (const DragTextCase& c : cases) {
            WindowFixture f;
            const uint32 held = B_PRIMARY_MOUSE_BUTTON;
            ASSERT_EQ(BTestInput::MouseDown(f.window, c.knob, held, c.modifiers), B_OK);
            // The button stays held after this move, because the text is gone once it is released.
            ASSERT_EQ(BTestInput::MouseMoved(f.window, c.knob + c.delta, held, c.modifiers), B_OK);
            std::string text;
            ASSERT_TRUE(wait_until([&] {
                f.window->Lock();
                text = f.editor.info->Text();
                f.window->Unlock();
                return !text.empty();
            })) << c.prefix;
            EXPECT_EQ(text.substr(0, std::strlen(c.prefix)), c.prefix);
            // A number follows the name.
            EXPECT_GT(text.size(), std::strlen(c.prefix)) << text;
            ASSERT_EQ(BTestInput::MouseUp(f.window, c.knob + c.delta, 0, c.modifiers), B_OK);
            // The release is handled in the window's thread, so the cleared text is awaited before
            // the fixture closes the window.
            ASSERT_TRUE(wait_until([&] {
                f.window->Lock();
                bool empty = std::strlen(f.editor.info->Text()) == 0;
                f.window->Unlock();
                return empty;
            }));
        }
    });
}
