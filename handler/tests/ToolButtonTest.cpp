// Tool buttons: the clay of the bar, its editor knob and embossed label, the
// shape of its alpha, the press zones and the enabled and disabled looks;
// and the button list's choices, pressed through the platform's input.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <List.h>
#include <Message.h>
#include <TestInput.h>
#include <Window.h>
#include <host/QxBitmapView.h>

#include "CanvasTestSupport.h"
#include "HandlerMessages.h"
#include "HandlerTestSupport.h"
#include "ToolButtonTestSupport.h"
#include "buttons/DDRenderedButton.h"
#include "buttons/DDRenderedButtonList.h"

namespace {

// Rectangles include their last pixel, so this is 158 x 21 pixels although Width() is 157 and
// Height() is 20.
const BRect kBar(0, 0, 157, 20);
const QxColor kRubber = {240, 180, 180, 255};

// The bar's height at a clay point (frame coordinates) as the button is to
// shape it, worked out with exact square roots.
float bar_height(float x, float y, bool editor, bool open)
{
    // The radius is half the height of 20. The caps are centred at x = 10 and x = 146, while the
    // editor's dome sits one further right, at 147.
    const float r = 10, centre = 10, left = 10, right = 157 - 10 - 1, dome = 157 - 10;
    // Squared distance to the line joining the two cap centres. Between them only y counts; beyond
    // either end the distance in x is added, which rounds the caps.
    float d2 = (y - centre) * (y - centre);
    if (x < left)
        d2 += (x - left) * (x - left);
    else if (x > right)
        d2 += (x - right) * (x - right);
    // Half the height of a circle's arc: 5 on the centre line, falling to 0 at the rim and staying
    // 0 outside it.
    float height = r * r > d2 ? std::sqrt(r * r - d2) / 2 : 0;
    // The dome is the part of a sphere of radius 10.5 that rises above 7. It adds 3.5 at its
    // centre and ends where 110.25 - d x d = 49, about 7.8 away. An open editor subtracts the same
    // shape, leaving a dimple.
    float q2 = 1.05f * r * 1.05f * r - ((x - dome) * (x - dome) + (y - centre) * (y - centre));
    if (editor && q2 > 0 && std::sqrt(q2) >= 0.7f * r)
        height += (open ? -1 : 1) * (std::sqrt(q2) - 0.7f * r);
    return height;
}

// The clay point at frame coordinates (x, y), both k + 0.5.
float clay_at(DDRenderedButton& button, float x, float y)
{
    // Clay points lie half a pixel off the frame's coordinates, and column 0 is x = -0.5. So x =
    // 49.5 is column 50. There is no bounds check: x must stay within -0.5 to 157.5 and y within
    // -0.5 to 20.5.
    int32 column = (int32)(x + 0.5f), row = (int32)(y + 0.5f);
    return button.GetClay()[row * button.ClayIntegerWidth() + column];
}

// Keeps the messages a button hands to its target.
class RecordingTarget : public QxDirectDrawer
{
public:
    RecordingTarget() : QxDirectDrawer(BRect(0, 0, 0, 0), "target", 0) {}
    // Stores a copy, so the test can read the message after MouseDown has returned.
    void MessageArrived(BMessage* message) override { received.push_back(*message); }
    std::vector<BMessage> received;
};

uint8 alpha_at(BBitmap* bitmap, int32 x, int32 y)
{
    return pixel_at(bitmap, x, y) >> 24;
}

} // namespace

TEST(ToolButton, ClayIsAStadiumWithAnEditorDomeOrDimple)
{
    BMessage style = tool_button_style(240, 180, 180);
    DDRenderedButton plain(kBar, "rb", "", 0x40, &style, false);
    DDRenderedButton editor(kBar, "rb", "", 0x40, &style, true);
    // Worked points: the centre line (5), 6 above it (4), the left cap, the
    // right cap and the dome's top (sqrt(99) / 2 + 3.5).
    EXPECT_NEAR(clay_at(plain, 49.5f, 9.5f), std::sqrt(99.75f) / 2, 0.01);
    // The point lies 6.5 above the centre line at y = 10, giving sqrt(57.75) / 2, about 3.8.
    EXPECT_NEAR(clay_at(plain, 49.5f, 3.5f), std::sqrt(100 - 6.5f * 6.5f) / 2, 0.01);
    EXPECT_EQ(clay_at(plain, 49.5f, -0.5f), 0);
    // 8.5 left of the cap's centre and 0.5 off the centre line; both squares are subtracted from
    // 100.
    EXPECT_NEAR(clay_at(plain, 1.5f, 9.5f), std::sqrt(100 - 8.5f * 8.5f - 0.25f) / 2, 0.01);
    EXPECT_EQ(clay_at(plain, -0.5f, 9.5f), 0);
    // Half a pixel from the cap's centre at 146 and from the dome's at 147, so both squared
    // distances are 0.5: 100 - 0.5 for the bar and 110.25 - 0.5 for the dome, about 8.46 together.
    EXPECT_NEAR(clay_at(editor, 146.5f, 9.5f), std::sqrt(99.5f) / 2 + std::sqrt(109.75f) - 7, 0.01);
    // Steps of 1 from a half are exact in floating point, so the loops meet each of the 159 x 22
    // clay points once.
    for (float y = -0.5f; y <= 20.5f; y += 1) {
        for (float x = -0.5f; x <= 157.5f; x += 1) {
            ASSERT_NEAR(clay_at(plain, x, y), bar_height(x, y, false, false), 0.01)
                << x << "," << y;
            ASSERT_NEAR(clay_at(editor, x, y), bar_height(x, y, true, false), 0.01)
                << x << "," << y;
        }
    }
    // Open, the dome becomes a dimple.
    editor.Enable(false, true);
    // The dimple begins near x = 139.2, so starting at 130.5 also covers some of the unchanged bar
    // beside it.
    for (float y = -0.5f; y <= 20.5f; y += 1)
        for (float x = 130.5f; x <= 157.5f; x += 1)
            ASSERT_NEAR(clay_at(editor, x, y), bar_height(x, y, true, true), 0.01) << x << "," << y;
    // Disabling closes the editor as well, so the dome must be back.
    editor.Disable(false);
    EXPECT_NEAR(clay_at(editor, 147.5f, 9.5f), bar_height(147.5f, 9.5f, true, false), 0.01);
}

// The label is raised by its alpha / 300 where it lies, 16 pixels in and
// centred in height, and nowhere else.
TEST(ToolButton, LabelIsEmbossed)
{
    run_in_application([] {
        BMessage style = tool_button_style(240, 180, 180);
        // The same bar without text. Subtracting its clay from the labelled one leaves only what
        // the label added.
        DDRenderedButton plain(kBar, "rb", "", 0x40, &style, false);
        DDRenderedButton labelled(kBar, "rb", "UnTovo", 0x40, &style, false);
        const BBitmap* label = labelled.LabelBitmap();
        ASSERT_NE(label, nullptr);
        const float labelHeight = label->Bounds().Height();
        EXPECT_EQ(labelled.LabelOffset(), BPoint(16, (20 - labelHeight) / 2));
        // The offset ends in a half when the label's height is odd. A height of 13 gives 3.5, and
        // the label's first row then lies on clay row 3.
        const int32 top = (int32)std::floor(labelled.LabelOffset().y);
        float highest = 0;
        for (int32 row = 0; row < labelled.ClayIntegerHeight(); row++) {
            for (int32 column = 0; column < labelled.ClayIntegerWidth(); column++) {
                int32 i = row * labelled.ClayIntegerWidth() + column;
                float raised = labelled.GetClay()[i] - plain.GetClay()[i];
                // Position within the label. Outside its bounds the expected rise stays 0, which
                // covers the "nowhere else" of the test.
                int32 lx = column - 16, ly = row - top;
                float expected = 0;
                if (lx >= 0 && ly >= 0 && lx <= label->Bounds().IntegerWidth() &&
                    ly <= label->Bounds().IntegerHeight())
                    expected = (float)(pixel_at((BBitmap*)label, lx, ly) >> 24) / 300;
                ASSERT_NEAR(raised, expected, 1e-5) << column << "," << row;
                highest = std::max(highest, raised);
            }
        }
        // A fully opaque label pixel raises the clay by 255 / 300 = 0.85. This also makes sure
        // that some text was drawn, as a blank label would satisfy the loop.
        EXPECT_NEAR(highest, 0.85f, 0.01);
    });
}

// Opaque on the bar and its caps, transparent around them, so presses pass
// there.
TEST(ToolButton, OnlyTheBarTakesPresses)
{
    BMessage style = tool_button_style(240, 180, 180);
    // Moved away from the origin to tell the two coordinate systems apart: the backing bitmap is
    // read from (0, 0), while IsPointOver takes points in the frame's system, where (150, 60) is
    // the bar's (50, 10).
    DDRenderedButton button(kBar.OffsetToCopy(100, 50), "rb", "", 0x40, &style, true);
    BBitmap* backing = button.BackingBitmap();
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(alpha_at(backing, 78, 0), 255);
    EXPECT_EQ(alpha_at(backing, 78, 20), 255);
    EXPECT_EQ(alpha_at(backing, 10, 10), 255);
    EXPECT_EQ(alpha_at(backing, 146, 10), 255);
    EXPECT_EQ(alpha_at(backing, 0, 0), 0);
    EXPECT_EQ(alpha_at(backing, 157, 20), 0);
    EXPECT_EQ(alpha_at(backing, 157, 0), 0);
    EXPECT_TRUE(button.IsPointOver(BPoint(150, 60)));
    EXPECT_FALSE(button.IsPointOver(BPoint(100, 50)));
    // The 0x40 given to the constructor stays set among the button's own flags; together they make
    // 0xE8.
    EXPECT_EQ(button.Flags(), 0x40 | 0x68 | 0x80);
}

TEST(ToolButton, PressZonesAndButtons)
{
    struct Case
    {
        bool hasEditor;
        BPoint where;
        int32 buttons;
        uint32 expected;
    } cases[] = {
        {true, BPoint(50, 10), B_PRIMARY_MOUSE_BUTTON, TOVO_BUTTON_PRIMARY_CLICK},
        {true, BPoint(50, 10), B_SECONDARY_MOUSE_BUTTON, TOVO_BUTTON_SECONDARY_CLICK},
        {true, BPoint(50, 10), B_TERTIARY_MOUSE_BUTTON, TOVO_BUTTON_SECONDARY_CLICK},
        // The square at the right end, 20 wide: from 137 on.
        {true, BPoint(137, 10), B_PRIMARY_MOUSE_BUTTON, TOVO_BUTTON_EDITOR_CLICK},
        {true, BPoint(150, 3), B_SECONDARY_MOUSE_BUTTON, TOVO_BUTTON_EDITOR_CLICK},
        {true, BPoint(136.5f, 10), B_PRIMARY_MOUSE_BUTTON, TOVO_BUTTON_PRIMARY_CLICK},
        // Without an editor the whole bar selects.
        {false, BPoint(150, 10), B_PRIMARY_MOUSE_BUTTON, TOVO_BUTTON_PRIMARY_CLICK},
        {false, BPoint(150, 10), B_SECONDARY_MOUSE_BUTTON, TOVO_BUTTON_SECONDARY_CLICK},
    };
    BMessage style = tool_button_style(240, 180, 180);
    for (const Case& c : cases) {
        // A new button and target for each case, so exactly one message is expected and no state
        // carries over.
        DDRenderedButton button(kBar, "rb", "", 0x40, &style, c.hasEditor);
        RecordingTarget target;
        button.SetTargetSetable(&target);
        button.MouseDown(c.where, c.buttons, 1, 0);
        ASSERT_EQ(target.received.size(), 1u);
        const BMessage& message = target.received[0];
        EXPECT_EQ(message.what, c.expected) << c.where.x << " " << c.buttons;
        void* pointer = nullptr;
        // The message names its sender, which lets one target serve several buttons.
        message.FindPointer("DD", &pointer);
        EXPECT_EQ(pointer, &button);
        BPoint point;
        message.FindPoint("point", &point);
        EXPECT_EQ(point, c.where);
        // The button itself does not change.
        EXPECT_EQ(button.KnobState(), 0);
    }
}

// Selected buttons are lit with the style's enabled lighting, the others
// with the disabled one; asking for the state a button is in changes
// nothing.
TEST(ToolButton, EnabledAndDisabledLooks)
{
    BMessage style = tool_button_style(240, 180, 180);
    // Sets the disabled red apart from the enabled 240, so the colour alone tells which look is in
    // use. The key must already be in the style for a replacement to work.
    style.ReplaceInt32("disabled_red", 120);
    DDRenderedButton button(kBar, "rb", "", 0x40, &style, true);
    illumination_t light;
    material_t material;
    EXPECT_EQ(button.KnobState(), 0);
    EXPECT_EQ(button.Color().red, 120);
    button.Illumination(&light, &material);
    // A new button starts with the disabled look, with the point light at 0.6 where the enabled
    // one has 1.0.
    EXPECT_FLOAT_EQ(light.I_p_r, 0.6f);
    EXPECT_EQ(material.k_s, 0);

    // The steps run in order on one button, and each action comes twice to show that repeating it
    // changes nothing. The state is 1 for a selected button, plus 128 while its editor is open,
    // hence 129. Disabling clears both.
    struct Step
    {
        int action; // 0 Enable(editor false), 1 Enable(editor true), 2 Disable
        uint8 state;
        uint8 red;
        float pointLight;
    } steps[] = {
        {0, 1, 240, 1.0f},   {0, 1, 240, 1.0f}, {1, 129, 240, 1.0f},
        {1, 129, 240, 1.0f}, {2, 0, 120, 0.6f}, {2, 0, 120, 0.6f},
    };
    for (const Step& step : steps) {
        if (step.action == 0)
            button.Enable(false, false);
        else if (step.action == 1)
            button.Enable(false, true);
        else
            button.Disable(false);
        EXPECT_EQ(button.KnobState(), step.state);
        EXPECT_EQ(button.Color().red, step.red);
        button.Illumination(&light, &material);
        EXPECT_FLOAT_EQ(light.I_p_r, step.pointLight);
        EXPECT_EQ(button.LayerState(), 4u);
    }
}

TEST(ToolButton, StyleKeysAreKeptAndMissingOnesKeepTheirValue)
{
    BMessage style = tool_button_style(200, 180, 220);
    style.AddFloat("u_x", 1);
    style.AddFloat("u_y", -1);
    style.AddFloat("sensitivity", 0.25f);
    style.AddFloat("f_lower_limit", -2);
    style.AddFloat("f_upper_limit", 2);
    style.AddInt32("i_lower_limit", -5);
    style.AddInt32("i_upper_limit", 5);
    style.AddString("info_prefix", "r = ");
    style.AddString("info_suffix", " px");
    DDRenderedButton button(kBar, "rb", "", 0x40, &style, false);
    // A second archive with a single key. The green changes to 7, while the red of 200 and the
    // blue of 220 beside it must stay.
    BMessage more;
    more.AddInt32("enabled_green", 7);
    button.Unarchive(&more);
    const ClayStyle& kept = button.Style();
    EXPECT_EQ(kept.u_x, 1);
    EXPECT_EQ(kept.u_y, -1);
    EXPECT_EQ(kept.sensitivity, 0.25f);
    EXPECT_EQ(kept.f_lower_limit, -2);
    EXPECT_EQ(kept.f_upper_limit, 2);
    EXPECT_EQ(kept.i_lower_limit, -5);
    EXPECT_EQ(kept.i_upper_limit, 5);
    EXPECT_EQ(kept.info_prefix, "r = ");
    EXPECT_EQ(kept.info_suffix, " px");
    EXPECT_EQ(kept.enabled_color.red, 200);
    EXPECT_EQ(kept.enabled_color.green, 7);
    EXPECT_EQ(kept.enabled_color.blue, 220);
    // The disabled colour has keys of its own, so the new enabled green leaves it alone.
    EXPECT_EQ(kept.disabled_color.green, 180);
    // None of these values has a key in the second archive, so they must come through it
    // unchanged.
    EXPECT_FLOAT_EQ(kept.enabled_illumination.light_x, 0.57735f);
    EXPECT_EQ(kept.enabled_material.exponent, 45);
    EXPECT_EQ(kept.disabled_material.exponent, 0);
}

TEST(ToolButtonList, ResizingMovesTheListAndItsButtons)
{
    BMessage style = tool_button_style(240, 180, 180);
    DDRenderedButtonList list(BRect(300, 283, 458, 400), "buttonlistview");
    // The test owns the buttons; the list holds plain pointers to them.
    std::vector<std::unique_ptr<DDRenderedButton>> buttons;
    for (int32 i = 0; i < 3; i++) {
        // Frames are 21 pixels high but 20 apart, so neighbours share a row: 283 to 303, then 303
        // to 323.
        buttons.push_back(std::make_unique<DDRenderedButton>(
            BRect(300, 283 + 20 * i, 458, 303 + 20 * i), "rb", "", 0x40, &style, false));
        list.ButtonList()->AddItem(buttons.back().get());
    }
    list.WindowResized(30, 40);
    // The width change of 30 moves both sides, from 300 to 330 and from 458 to 488. The height
    // change of 40 moves only the bottom, from 400 to 440, and the buttons below keep their
    // height.
    EXPECT_EQ(list.Frame(), BRect(330, 283, 488, 440));
    for (int32 i = 0; i < 3; i++)
        EXPECT_EQ(buttons[i]->Frame(), BRect(330, 283 + 20 * i, 488, 303 + 20 * i));
    EXPECT_EQ(list.Flags(), 0);
}

namespace {

// Records what the list sends to the window.
class ListWindow : public BWindow
{
public:
    ListWindow() : BWindow(BRect(60, 60, 259, 159), "tools", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == TOVO_SELECT_TOOL || message->what == TOVO_TOOL_ABOUT) {
            // The window's thread writes here while the test's thread reads through Received, so
            // both hold the lock.
            std::lock_guard<std::mutex> guard(m_lock);
            m_received.push_back(*message);
            return;
        }
        BWindow::MessageReceived(message);
    }
    std::vector<BMessage> Received()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_received;
    }

private:
    std::mutex m_lock;
    std::vector<BMessage> m_received;
};

} // namespace

// Presses on three buttons (A without an editor, B and C with one), one
// after another, with what each sends and the knob states after it.
TEST(ToolButtonList, KeepsOneButtonSelectedAndTellsTheWindow)
{
    run_in_application([] {
        // On the heap, as a window deletes itself in Quit.
        ListWindow* window = new ListWindow;
        QxBitmapView* host =
            new QxBitmapView(window->Bounds(), "background", B_FOLLOW_ALL, B_WILL_DRAW);
        DDRenderedButtonList* list = new DDRenderedButtonList(BRect(10, 10, 168, 90), "list");
        list->SetSelectionMessage(new BMessage(TOVO_SELECT_TOOL));
        list->SetEditorSelectionMessage(new BMessage(TOVO_SELECT_EDITOR));
        host->AddDirectDrawer(list);
        BMessage rubber = tool_button_style(240, 180, 180);
        BMessage clay = tool_button_style(200, 180, 220);
        CountingButton* buttons[3];
        for (int32 i = 0; i < 3; i++) {
            buttons[i] = new CountingButton(BRect(10, 10 + 20 * i, 168, 30 + 20 * i), "rb",
                                            i == 0 ? "UnTovo" : "Clay", 0x40,
                                            i == 0 ? &rubber : &clay, i > 0);
            // A button reports its presses to the list, not to the window. The list decides on the
            // selection and sends the window its own message.
            buttons[i]->SetTargetSetable(list);
            // Each button is entered twice: in the list, whose choice it is part of, and in the
            // host view, which brings it the window's input.
            list->ButtonList()->AddItem(buttons[i]);
            host->AddDirectDrawer(buttons[i]);
        }
        window->AddChild(host);
        window->Show();
        ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);

        // Each row builds on the state the previous one left. Pressing a selected button's bar
        // sends nothing and leaves its editor as it is, while pressing its knob opens and closes
        // the editor in turn. A secondary press asks for About without moving the selection. In
        // the last row x = 160 is the place of a knob, but A has none, so it is an ordinary
        // selection.
        struct Press
        {
            int32 button;
            float x;
            uint32 mouse;
            // What arrives: 0 nothing, 's' a selection, 'a' an About request.
            char sent;
            int32 index;
            bool state;
            uint8 knobs[3];
        } presses[] = {
            {0, 60, B_PRIMARY_MOUSE_BUTTON, 's', 0, false, {1, 0, 0}},
            {0, 60, B_PRIMARY_MOUSE_BUTTON, 0, 0, false, {1, 0, 0}},
            {1, 160, B_PRIMARY_MOUSE_BUTTON, 's', 1, true, {0, 129, 0}},
            {1, 160, B_PRIMARY_MOUSE_BUTTON, 's', 1, false, {0, 1, 0}},
            {1, 160, B_PRIMARY_MOUSE_BUTTON, 's', 1, true, {0, 129, 0}},
            {1, 60, B_PRIMARY_MOUSE_BUTTON, 0, 0, false, {0, 129, 0}},
            {2, 60, B_SECONDARY_MOUSE_BUTTON, 'a', 2, false, {0, 129, 0}},
            {2, 60, B_PRIMARY_MOUSE_BUTTON, 's', 2, false, {0, 0, 1}},
            {0, 160, B_PRIMARY_MOUSE_BUTTON, 's', 0, false, {1, 0, 0}},
        };
        // Presses so far on each button. WaitForPresses is given this running total, not the
        // number since the last wait.
        int32 pressed[3] = {0, 0, 0};
        size_t expectedCount = 0;
        for (const Press& press : presses) {
            // The middle of the button's height: its frame runs from 10 + 20 x button to 30 + 20 x
            // button. An x of 160 is 150 within the button, past the 137 where the editor's square
            // begins; 60 is well inside the bar.
            BPoint where(press.x, 20 + 20 * press.button);
            ASSERT_EQ(BTestInput::MouseDown(window, where, press.mouse), B_OK);
            ASSERT_TRUE(buttons[press.button]->WaitForPresses(++pressed[press.button]));
            ASSERT_EQ(BTestInput::MouseUp(window, where), B_OK);
            // The list's message goes through the window's queue, so the window is waited for
            // before its record is read.
            ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
            std::vector<BMessage> received = window->Received();
            if (press.sent != 0)
                expectedCount++;
            // An exact count, so a message sent by a press that should send nothing fails here
            // too.
            ASSERT_EQ(received.size(), expectedCount) << press.button << " at " << press.x;
            if (press.sent != 0) {
                const BMessage& message = received.back();
                EXPECT_EQ(message.what,
                          press.sent == 's' ? uint32(TOVO_SELECT_TOOL) : uint32(TOVO_TOOL_ABOUT));
                EXPECT_EQ(message.GetInt32("index", -1), press.index);
                if (press.sent == 's') {
                    // The default is the opposite of the expected value, so a message without the
                    // field fails instead of passing by chance.
                    EXPECT_EQ(message.GetBool("state", !press.state), press.state);
                    BPoint clickpoint;
                    ASSERT_EQ(message.FindPoint("clickpoint", &clickpoint), B_OK);
                    // The press was given in window coordinates, but the message carries the point
                    // in screen coordinates.
                    EXPECT_EQ(clickpoint, window->ConvertToScreen(where));
                }
            }
            // The presses are handled in the window's thread, so the knob states are read with the
            // window locked.
            window->Lock();
            for (int32 i = 0; i < 3; i++)
                EXPECT_EQ(buttons[i]->KnobState(), press.knobs[i])
                    << "button " << i << " after pressing " << press.button;
            window->Unlock();
        }
        EXPECT_EQ(list->EditorSelectionMessage()->what, uint32(TOVO_SELECT_EDITOR));
        // Quit needs the window locked and deletes it, so the pointer is not used after this.
        window->Lock();
        window->Quit();
    });
}
