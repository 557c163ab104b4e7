// Buttons and check boxes without a window: the state machines of push,
// multi-state and bouncing buttons with the messages each press and release
// sends, and the painting of the face, the bevel rings and placed pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <Message.h>

#include "host/QxBitmapView.h"
#include "widgets/QxDDButton.h"
#include "widgets/QxDDCheckBox.h"

namespace {

// Keeps what the button would send.
template <class Button> class Recording : public Button
{
public:
    using Button::Button;
    // Stores a copy and delivers nothing. A null message is kept as an empty one, so a send
    // without a message still counts.
    status_t Invoke(BMessage* message) override
    {
        sent.push_back(message != nullptr ? *message : BMessage());
        return B_OK;
    }
    std::vector<BMessage> sent;
};

using RecordingButton = Recording<QxDDButton>;

const QxColor kBlack = {0, 0, 0, 255};
const QxColor kWhite = {255, 255, 255, 255};
const QxColor kFace = {200, 100, 50, 255};

// A button of count states; state k sends 'st0' + k.
void add_states(QxDDButton* button, int32 count)
{
    for (int32 k = 0; k < count; k++) {
        // Adding k changes the last character of the constant: k = 2 gives 'st02'. This reads as a
        // digit only up to k = 9.
        BMessage message('st00' + k);
        // Edge size 0 and factors of 1 leave the button flat, so these states differ in their
        // messages only.
        button->AddState("", kBlack, nullptr, BPoint(0, 0), &message, kFace, 0, 1, 1, nullptr,
                         BPoint(0, 0), false);
    }
}

// Keeps the order of sending. Tests compare the whole list, so an extra or repeated send fails as
// well as a missing one.
std::vector<uint32> whats(const RecordingButton& button)
{
    std::vector<uint32> result;
    for (const BMessage& message : button.sent)
        result.push_back(message.what);
    return result;
}

uint32 pixel(BBitmap& bitmap, int32 x, int32 y)
{
    // Turns the row length from bytes into 4-byte pixels, so it suits 32-bit bitmaps only. The
    // coordinates are not checked.
    return static_cast<const uint32*>(bitmap.Bits())[y * bitmap.BytesPerRow() / 4 + x];
}

TEST(ButtonTest, TwoStatesMakeAPushButton)
{
    RecordingButton button(BRect(0, 0, 39, 15), "push");
    add_states(&button, 2);
    // Two states leave the multi-state flag off; MultiStateButtonsStepOnPresses checks that a
    // third one turns it on.
    EXPECT_EQ(button.Behaviour() & QX_BUTTON_MULTI_STATE, 0u);

    button.MouseDown(BPoint(5, 5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
    EXPECT_EQ(button.State(), 1);
    EXPECT_TRUE(button.IsPressed());
    // The press only changes the look; the message waits for the release.
    EXPECT_TRUE(button.sent.empty());
    button.MouseUp(BPoint(5, 5));
    EXPECT_EQ(button.State(), 0);
    EXPECT_FALSE(button.IsPressed());
    // The release sends the message of state 0, the resting state, and not that of the pressed
    // state 1.
    EXPECT_EQ(whats(button), std::vector<uint32>{'st00'});
}

// Leaving shows the released look, coming back the pressed one; a release
// outside still sends state 0's message.
TEST(ButtonTest, PushButtonFollowsThePointerAndSendsOnReleaseOutside)
{
    RecordingButton button(BRect(0, 0, 39, 15), "push");
    add_states(&button, 2);
    button.MouseDown(BPoint(5, 5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
    // No host view is there to track the pointer, so the test passes the transit itself. x = 50
    // lies beyond the frame's right edge at 39.
    button.MouseMoved(BPoint(50, 5), B_EXITED_VIEW, nullptr);
    EXPECT_EQ(button.State(), 0);
    button.MouseMoved(BPoint(5, 5), B_ENTERED_VIEW, nullptr);
    EXPECT_EQ(button.State(), 1);
    button.MouseMoved(BPoint(50, 5), B_EXITED_VIEW, nullptr);
    button.MouseUp(BPoint(50, 5));
    // One entry in all: leaving, entering and leaving again sent nothing.
    EXPECT_EQ(whats(button), std::vector<uint32>{'st00'});
    // Without a press, entering changes nothing.
    button.MouseMoved(BPoint(5, 5), B_ENTERED_VIEW, nullptr);
    EXPECT_EQ(button.State(), 0);
}

TEST(ButtonTest, ActOnPressSendsOnThePressOnly)
{
    RecordingButton button(BRect(0, 0, 39, 15), "push");
    add_states(&button, 2);
    // Set after the states, since adding states can change the behaviour flags by itself.
    button.SetBehaviour(QX_BUTTON_ACT_ON_PRESS);
    button.MouseDown(BPoint(5, 5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
    EXPECT_EQ(whats(button), std::vector<uint32>{'st00'});
    EXPECT_EQ(button.State(), 1);
    button.MouseUp(BPoint(5, 5));
    // Still the one message from the press; the release only brings back state 0.
    EXPECT_EQ(whats(button), std::vector<uint32>{'st00'});
    EXPECT_EQ(button.State(), 0);
}

struct SteppingCase
{
    uint32 behaviour;
    std::vector<int32> states; // shown after each press
    std::vector<uint32> sent;  // one per press: the state shown before it
};

// All start at state 0 of three. Plain stepping wraps from 2 to 0. Bouncing turns round at the
// ends, 0 1 2 1 0 1, so neither end is shown twice in a row. The sent list is the same walk one
// step behind.
const SteppingCase kSteppingCases[] = {
    {QX_BUTTON_MULTI_STATE, {1, 2, 0, 1}, {'st00', 'st01', 'st02', 'st00'}},
    {QX_BUTTON_MULTI_STATE | QX_BUTTON_BOUNCE,
     {1, 2, 1, 0, 1},
     {'st00', 'st01', 'st02', 'st01', 'st00'}},
};

TEST(ButtonTest, MultiStateButtonsStepOnPresses)
{
    for (const SteppingCase& c : kSteppingCases) {
        RecordingButton button(BRect(0, 0, 39, 15), "steps");
        add_states(&button, 3);
        // Checked before SetBehaviour below, so the flag can only come from adding the states.
        EXPECT_NE(button.Behaviour() & QX_BUTTON_MULTI_STATE, 0u) << "a third state";
        button.SetBehaviour(c.behaviour);
        std::vector<int32> shown;
        for (size_t press = 0; press < c.states.size(); press++) {
            button.MouseDown(BPoint(5, 5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
            button.MouseUp(BPoint(5, 5));
            shown.push_back(button.State());
            EXPECT_FALSE(button.IsPressed());
        }
        EXPECT_EQ(shown, c.states) << "behaviour " << c.behaviour;
        EXPECT_EQ(whats(button), c.sent) << "behaviour " << c.behaviour;
    }
}

TEST(ButtonTest, SetStateShowsAStateAndEndsAPress)
{
    RecordingButton button(BRect(0, 0, 39, 15), "push");
    add_states(&button, 2);
    button.MouseDown(BPoint(5, 5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
    // Called in the middle of a press, with no release: the press has to end here, or the button
    // would stay pressed.
    button.SetState(0);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.State(), 0);
    // A state without a message of its own falls back to state 0 for drawing.
    button.SetState(5);
    BBitmap target(BRect(0, 0, 39, 15), B_RGB32);
    button.DirectDraw(target.Bounds(), &target);
    EXPECT_EQ(pixel(target, 10, 10), qx_color_to_pixel(kFace));
}

TEST(ButtonTest, StatesRecordTheirFields)
{
    QxDDButton button(BRect(0, 0, 39, 15), "fields");
    BMessage message('msg!');
    // The first state added returns 1, although it is found at index 0 below.
    EXPECT_EQ(button.AddState("OK", kWhite, nullptr, BPoint(3, 4), &message, kFace, 2, 1.2f, 0.6f,
                              nullptr, BPoint(1, 2), true),
              1);
    BMessage state;
    // The states are kept as messages nested under "state", in which each argument of AddState has
    // a field of its own.
    ASSERT_EQ(button.States()->FindMessage("state", 0, &state), B_OK);
    EXPECT_STREQ(state.GetString("label", nullptr), "OK");
    BPoint point;
    ASSERT_EQ(state.FindPoint("labelposition", &point), B_OK);
    EXPECT_EQ(point, BPoint(3, 4));
    ASSERT_EQ(state.FindPoint("bitmapposition", &point), B_OK);
    EXPECT_EQ(point, BPoint(1, 2));
    BMessage inner;
    ASSERT_EQ(state.FindMessage("message", &inner), B_OK);
    EXPECT_EQ(inner.what, (uint32)'msg!');
    // Colours are stored as pixel values in an int32. White would read as -1, hence the casts to
    // uint32 before comparing.
    EXPECT_EQ((uint32)state.GetInt32("labelcolor", 0), 0xFFFFFFFFu);
    EXPECT_EQ((uint32)state.GetInt32("buttoncolor", 0), qx_color_to_pixel(kFace));
    EXPECT_EQ(state.GetInt32("edgesize", 0), 2);
    EXPECT_FLOAT_EQ(state.GetFloat("edgelighteningfactor", 0), 1.2f);
    EXPECT_FLOAT_EQ(state.GetFloat("edgedarkeningfactor", 0), 0.6f);
    EXPECT_TRUE(state.GetBool("ownbitmap", false));
}

TEST(ButtonTest, BevelRingsLightenAndCap)
{
    QxColor face = {200, 100, 0, 255};
    // Ring 1 multiplies each channel once: 200 x 1.2 = 240 and 100 x 1.2 = 120. Ring 2 multiplies
    // again: 240 x 1.2 = 288 is capped at 255, 120 x 1.2 = 144, and 0 stays 0.
    QxColor first = QxDDButton::BevelColor(face, 1.2f, 1);
    QxColor second = QxDDButton::BevelColor(face, 1.2f, 2);
    EXPECT_EQ(first.red, 240);
    EXPECT_EQ(first.green, 120);
    EXPECT_EQ(second.red, 255);
    EXPECT_EQ(second.green, 144);
    EXPECT_EQ(second.blue, 0);
    // 100 x 0.55 = 55, then 55 x 0.55 = 30.25: rounded at every ring.
    EXPECT_EQ(QxDDButton::BevelColor(face, 0.55f, 2).green, 30);
}

struct PaintCase
{
    int32 edge;
    int32 x, y;
    QxColor expected;
};

TEST(ButtonTest, PaintsTheFaceAndTheRings)
{
    const QxColor face = {200, 200, 200, 255};
    // The expected rings follow from the factors 1.2 and 0.5 passed below: 200 gives 240, then 288
    // capped at 255, and on the dark side 100, then 50.
    const QxColor light1 = {240, 240, 240, 255};
    const QxColor light2 = {255, 255, 255, 255};
    const QxColor dark1 = {100, 100, 100, 255};
    const QxColor dark2 = {50, 50, 50, 255};
    // Rings count outward from the face: with edge 2, x = 1 is ring 1 and x = 0 is ring 2, while
    // (2, 2) is the first face pixel. Left and top are light, right and bottom dark. Where a light
    // and a dark side meet, at (19, 0) and (0, 9), dark wins. Edge 0 leaves even the corners in
    // the face colour.
    const PaintCase cases[] = {
        {0, 0, 0, face},   {0, 19, 9, face},  {0, 10, 5, face},  {2, 10, 5, face},
        {2, 2, 2, face},   {2, 1, 5, light1}, {2, 0, 5, light2}, {2, 5, 0, light2},
        {2, 5, 1, light1}, {2, 19, 5, dark2}, {2, 18, 5, dark1}, {2, 5, 9, dark2},
        {2, 19, 0, dark2}, {2, 0, 9, dark2},  {2, 0, 0, light2},
    };
    for (const PaintCase& c : cases) {
        QxDDButton button(BRect(0, 0, 19, 9), "paint");
        button.AddState("", kBlack, nullptr, BPoint(0, 0), nullptr, face, c.edge, 1.2f, 0.5f,
                        nullptr, BPoint(0, 0), false);
        BBitmap target(BRect(0, 0, 19, 9), B_RGB32);
        // A colour that no case expects, so a pixel the button failed to paint is noticed.
        QxBitmapView::FillRectangle(&target, target.Bounds(), QxColor{1, 2, 3, 255}, B_OP_COPY);
        button.DirectDraw(target.Bounds(), &target);
        EXPECT_EQ(pixel(target, c.x, c.y), qx_color_to_pixel(c.expected))
            << "edge " << c.edge << " at " << c.x << ", " << c.y;
    }
}

// A partial update paints exactly the pixels a whole one paints there; the
// bevel belongs to the frame, not to the update.
TEST(ButtonTest, PartialUpdatesPaintTheSameBevel)
{
    QxDDButton button(BRect(0, 0, 19, 9), "paint");
    button.AddState("", kBlack, nullptr, BPoint(0, 0), nullptr, kFace, 2, 1.3f, 0.6f, nullptr,
                    BPoint(0, 0), false);
    BBitmap whole(BRect(0, 0, 19, 9), B_RGB32);
    BBitmap parts(BRect(0, 0, 19, 9), B_RGB32);
    button.DirectDraw(whole.Bounds(), &whole);
    // The three updates cover the 20 x 10 frame without overlap. Their seams, between x 7 and 8
    // and between y 4 and 5, run through the face, where a bevel drawn around an update would
    // show.
    button.DirectDraw(BRect(0, 0, 7, 4), &parts);
    button.DirectDraw(BRect(8, 0, 19, 4), &parts);
    button.DirectDraw(BRect(0, 5, 19, 9), &parts);
    for (int32 y = 0; y < 10; y++)
        for (int32 x = 0; x < 20; x++)
            ASSERT_EQ(pixel(parts, x, y), pixel(whole, x, y)) << x << ", " << y;
}

TEST(ButtonTest, PicturesAreCentredOrPlaced)
{
    // Position (0, 0) means centred and any other is the picture's left top corner, as the two
    // cases show.
    const struct
    {
        BPoint position;
        int32 left, top;
    } cases[] = {
        // (19 - 3) / 2 = 8 and (9 - 1) / 2 = 4.
        {BPoint(0, 0), 8, 4},
        {BPoint(3, 4), 3, 4},
    };
    for (const auto& c : cases) {
        // Made with new and never deleted here: the last argument of AddState, true, hands the
        // picture over to the button.
        BBitmap* picture = new BBitmap(BRect(0, 0, 3, 1), B_RGB32);
        QxBitmapView::FillRectangle(picture, picture->Bounds(), QxColor{255, 0, 0, 255}, B_OP_COPY);
        QxDDButton button(BRect(0, 0, 19, 9), "picture");
        button.AddState("", kBlack, nullptr, BPoint(0, 0), nullptr, kFace, 0, 1, 1, picture,
                        c.position, true);
        BBitmap target(BRect(0, 0, 19, 9), B_RGB32);
        button.DirectDraw(target.Bounds(), &target);
        // The picture is 4 x 2 pixels. Its first and last pixels must be red, and the neighbours
        // to the left, to the right and below must show the face, which pins down both place and
        // size.
        EXPECT_EQ(pixel(target, c.left, c.top), 0xFFFF0000u);
        EXPECT_EQ(pixel(target, c.left + 3, c.top + 1), 0xFFFF0000u);
        EXPECT_EQ(pixel(target, c.left - 1, c.top), qx_color_to_pixel(kFace));
        EXPECT_EQ(pixel(target, c.left + 4, c.top + 1), qx_color_to_pixel(kFace));
        EXPECT_EQ(pixel(target, c.left, c.top + 2), qx_color_to_pixel(kFace));
    }
}

TEST(CheckBoxTest, StepsThroughThreeLooksWithTheirStates)
{
    BMessage message('chek');
    // A value already in the field. The box must replace it: the checks below want exactly one
    // "state" entry, holding the box's own state.
    message.AddInt32("state", 99);
    Recording<QxDDCheckBox> box(BRect(0, 0, 99, 15), "box", "Shadows", true, &message, kFace);
    EXPECT_EQ(box.CountStates(), 3);
    // The true passed to the constructor starts the box ticked, in state 1.
    EXPECT_EQ(box.State(), 1);
    std::vector<int32> shown;
    for (int press = 0; press < 3; press++) {
        box.MouseDown(BPoint(5, 5), B_PRIMARY_MOUSE_BUTTON, 1, 0);
        box.MouseUp(BPoint(5, 5));
        shown.push_back(box.State());
    }
    // From state 1 the presses step to 2, wrap to 0 and return to 1.
    EXPECT_EQ(shown, (std::vector<int32>{2, 0, 1}));
    ASSERT_EQ(box.sent.size(), 3u);
    // Each message carries the state shown before its press, in step with the multi-state buttons
    // above.
    const int32 before[] = {1, 2, 0};
    for (int press = 0; press < 3; press++) {
        EXPECT_EQ(box.sent[press].what, (uint32)'chek');
        int32 count = 0;
        type_code type;
        box.sent[press].GetInfo("state", &type, &count);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(box.sent[press].GetInt32("state", -1), before[press]);
    }
}

// The three box pictures differ: empty, ticked, and with a square.
TEST(CheckBoxTest, BoxLooks)
{
    const int32 size = 13;
    BBitmap* looks[3];
    for (int32 look = 0; look < 3; look++)
        looks[look] = QxDDCheckBox::MakeBox(look, size, kFace);
    int32 differing01 = 0, differing02 = 0;
    // Skips the outermost pixel on each side, which belongs to the bevel, and compares the inner
    // 11 x 11.
    for (int32 y = 1; y < size - 1; y++) {
        for (int32 x = 1; x < size - 1; x++) {
            EXPECT_EQ(pixel(*looks[0], x, y), 0xFFFFFFFFu);
            // The comparison adds 1 for each pixel that differs and 0 otherwise.
            differing01 += pixel(*looks[1], x, y) != pixel(*looks[0], x, y);
            differing02 += pixel(*looks[2], x, y) != pixel(*looks[0], x, y);
        }
    }
    // Only a lower bound, so the tick and the square can be redrawn without changing the test, as
    // long as more than 6 pixels stand out.
    EXPECT_GT(differing01, 6);
    EXPECT_GT(differing02, 6);
    // The bevel turns in: darker above than below.
    EXPECT_LT(pixel(*looks[0], 5, 0) & 0xFF, pixel(*looks[0], 5, size - 1) & 0xFF);
    // MakeBox leaves its bitmaps to the caller.
    for (BBitmap* look : looks)
        delete look;
}

} // namespace
