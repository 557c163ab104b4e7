/*
 * Checks the colour control's arithmetic as plain functions, without creating a view: where rows,
 * thumbs and swatches lie, which value a press gives, how one channel drags the others, and which
 * colours the gradients show. Several tests walk a table of inputs with results worked out by
 * hand, and the message after a check names the case that failed. Two call orders matter.
 * color_coupling_begin takes the colour at the press before color_coupling_apply is used during
 * the drag, and color_control_rows fills the channel-indexed rectangles that color_control_row_at
 * then searches.
 */
#include <gtest/gtest.h>

#include <InterfaceDefs.h>

#include "color/ColorControlModel.h"

namespace {

// Alpha is compared too, so a coupling that should leave alpha alone fails here if it changes it.
bool same_color(QxColor a, QxColor b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// std::to_string prints each channel as a number, where a uint8 streamed directly would come out
// as a character.
std::string describe(QxColor c)
{
    return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
           std::to_string(c.blue) + ", " + std::to_string(c.alpha) + ")";
}

// The four edges are checked with EXPECT, not ASSERT, so one wrong edge does not hide the others
// in the report.
void expect_rect(BRect actual, BRect expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.left, expected.left) << what;
    EXPECT_FLOAT_EQ(actual.top, expected.top) << what;
    EXPECT_FLOAT_EQ(actual.right, expected.right) << what;
    EXPECT_FLOAT_EQ(actual.bottom, expected.bottom) << what;
}

// A row from L = 8 with R - L = 279: the thumb travels W = 256 pixels.
const BRect kRow(8, 40, 287, 51);

// The value comes from the thumb's centre: (x - grab - L - 11) x 255 / W, cut to a whole number
// and held within 0 to 255. The 11 is half the thumb's width, so x = L + 11 gives 0 and x = L +
// 267 gives 255.
struct PressCase
{
    float x;
    // Distance of the pointer to the right of the thumb's centre when it was grabbed, negative to
    // the left; 0 puts the centre under the pointer.
    float grab;
    uint8 value;
};

const PressCase kPresses[] = {
    {8 + 11, 0, 0},
    {8 + 139, 0, 127}, // 128 x 255 / 256 = 127.5
    {8 + 267, 0, 255},
    {8 + 400, 0, 255},
    {8 + 5, 0, 0},
    {-50, 0, 0},
    // A press on the thumb keeps its centre under the pointer: 10 pixels
    // right of the centre, the value is that of 10 pixels further left.
    {8 + 149, 10, 127},
    {8 + 11, -20, 19}, // 20 x 255 / 256 = 19.9
};

TEST(ColorControlModelTest, PressPositionGivesTheRowValue)
{
    for (const PressCase& press : kPresses) {
        // 77 is no case's expected result, so a call that returned true without writing the value
        // would be noticed.
        uint8 value = 77;
        ASSERT_TRUE(color_control_row_value(kRow, press.x, press.grab, &value)) << press.x;
        EXPECT_EQ(value, press.value) << "x " << press.x << " grab " << press.grab;
    }
}

// A row no wider than the thumb (R - L = 23 gives W = 0) has no room to
// slide: a press leaves the channel alone instead of dividing by zero.
TEST(ColorControlModelTest, RowWithoutTravelLeavesTheValue)
{
    // With 23 pixels taken off for the thumb, the travel is 0, -11 and -23: the negative widths
    // have to be refused as well as the zero.
    const BRect rows[] = {BRect(8, 40, 31, 51), BRect(8, 40, 20, 51), BRect(8, 40, 8, 51)};
    for (BRect row : rows) {
        uint8 value = 77;
        EXPECT_FALSE(color_control_row_value(row, row.left + 12, 0, &value));
        EXPECT_EQ(value, 77);
        // 255 is the value with the longest travel, so finding the thumb at the row's left shows
        // that no travel, not even a negative one, is applied.
        EXPECT_FLOAT_EQ(color_control_thumb_left(row, 255), row.left);
    }
}

TEST(ColorControlModelTest, ThumbFollowsTheValue)
{
    // The left edge is L + value x W / 255 cut to a whole pixel: 127 x 256 / 255 = 127.5 gives 8 +
    // 127 = 135, and 255 gives 8 + 256 = 264.
    const struct
    {
        uint8 value;
        float left;
    } cases[] = {{0, 8}, {1, 9}, {127, 135}, {128, 136}, {255, 264}};
    for (const auto& c : cases) {
        // The cast makes the message show a number; a uint8 would be streamed as a character.
        EXPECT_FLOAT_EQ(color_control_thumb_left(kRow, c.value), c.left) << (int)c.value;
        BRect thumb = color_control_thumb(kRow, c.value);
        expect_rect(thumb, BRect(c.left, 40, c.left + 22, 51), "thumb");
    }
    // The thumb of the last value ends on the row's right - 1.
    EXPECT_FLOAT_EQ(color_control_thumb(kRow, 255).right, kRow.right - 1);
}

// One drag step: the colour at the press, the dragged channel and its new value, the keys held,
// and the colour that must result.
struct CouplingCase
{
    QxColor start;
    int32 channel;
    uint8 value;
    uint32 modifiers;
    QxColor result;
};

// Control scales the other colours by value / start, so red 100 to 200 doubles green to 100 and
// takes blue from 400 down to 255. Option scales the distances from 255 instead. Shift and Command
// give the dragged value to all three here. With several keys, Control overrides Shift and Option
// overrides Control.
const CouplingCase kCouplings[] = {
    {{100, 50, 200, 255}, QX_RED_CHANNEL, 200, 0, {200, 50, 200, 255}},
    {{100, 50, 200, 255}, QX_RED_CHANNEL, 200, B_CONTROL_KEY, {200, 100, 255, 255}},
    // 255 - 55 x 205 / 155 = 182.3 and 255 - 55 x 55 / 155 = 235.5
    {{100, 50, 200, 255}, QX_RED_CHANNEL, 200, B_OPTION_KEY, {200, 182, 235, 255}},
    {{100, 50, 200, 255}, QX_RED_CHANNEL, 200, B_SHIFT_KEY, {200, 200, 200, 255}},
    {{100, 50, 200, 255}, QX_RED_CHANNEL, 200, B_COMMAND_KEY, {200, 200, 200, 255}},
    // Later steps win when several keys are held.
    {{100, 50, 200, 255}, QX_RED_CHANNEL, 200, B_SHIFT_KEY | B_CONTROL_KEY, {200, 100, 255, 255}},
    {{100, 50, 200, 255}, QX_RED_CHANNEL, 200, B_CONTROL_KEY | B_OPTION_KEY, {200, 182, 235, 255}},
    // Alpha is never coupled; green and blue rows couple the same way.
    {{100, 50, 200, 17}, QX_GREEN_CHANNEL, 100, B_CONTROL_KEY, {200, 100, 255, 17}},
    {{40, 80, 20, 255}, QX_BLUE_CHANNEL, 10, B_CONTROL_KEY, {20, 40, 10, 255}},
    // From a black channel the ratio is the other channel itself.
    {{0, 30, 60, 255}, QX_RED_CHANNEL, 2, B_CONTROL_KEY, {2, 60, 120, 255}},
    // From a full channel the complement ratio is 255 - o: far below zero.
    {{255, 100, 0, 255}, QX_RED_CHANNEL, 200, B_OPTION_KEY, {200, 0, 0, 255}},
    // Back at the start value the ratios give the start colour again.
    {{90, 45, 180, 255}, QX_RED_CHANNEL, 90, B_CONTROL_KEY, {90, 45, 180, 255}},
};

TEST(ColorControlModelTest, CouplingsFollowTheModifierKeys)
{
    for (const CouplingCase& c : kCouplings) {
        // The coupling is begun afresh for each case from the start colour, so no case depends on
        // the one before.
        QxChannelCoupling coupling = color_coupling_begin(c.start, c.channel);
        QxColor color = c.start;
        color_coupling_apply(coupling, c.value, c.modifiers, &color);
        EXPECT_TRUE(same_color(color, c.result))
            << describe(c.start) << " channel " << c.channel << " to " << (int)c.value
            << " modifiers " << c.modifiers << ": " << describe(color);
    }
}

// The ratios are those of the colour at the press, whatever the drag made of
// the colour since.
TEST(ColorControlModelTest, CouplingRatiosStayThoseOfThePress)
{
    QxColor start = {100, 50, 200, 255};
    QxChannelCoupling coupling = color_coupling_begin(start, QX_RED_CHANNEL);
    QxColor color = start;
    // Shift first levels the colour to (10, 10, 10). Ratios taken from that would make the next
    // step (200, 200, 200); those of the press give 50 x 2 = 100 and 200 x 2 held at 255.
    color_coupling_apply(coupling, 10, B_SHIFT_KEY, &color);
    color_coupling_apply(coupling, 200, B_CONTROL_KEY, &color);
    EXPECT_TRUE(same_color(color, QxColor{200, 100, 255, 255})) << describe(color);
}

TEST(ColorControlModelTest, AcceptTextColour)
{
    // Light text needs both a dark colour and an alpha above 128. The brightness limit lies
    // between 147.5 and 148.7, and the alpha cases 128 and 129 pin the other limit exactly.
    const struct
    {
        QxColor working;
        bool light;
    } cases[] = {
        {{0, 0, 0, 255}, true},        {{0, 0, 0, 100}, false},
        {{255, 255, 255, 255}, false}, {{0, 0, 0, 128}, false},
        {{0, 0, 0, 129}, true},        {{0, 250, 0, 255}, true}, // 0.59 x 250 = 147.5
        {{0, 252, 0, 255}, false},                               // 148.7
    };
    for (const auto& c : cases)
        EXPECT_EQ(color_control_accept_is_light(c.working), c.light) << describe(c.working);
}

TEST(ColorControlModelTest, EditorTextBecomesAByte)
{
    // Reading skips leading blanks and stops at the first character that is no digit; with no
    // digits, or no text at all, the result is 0. Numbers outside a byte are held at 0 or 255, and
    // one too long for an integer must saturate, not wrap.
    const struct
    {
        const char* text;
        uint8 value;
    } cases[] = {{"300", 255}, {"-5", 0},     {"abc", 0}, {"42", 42},
                 {" 7", 7},    {"12abc", 12}, {"", 0},    {"99999999999999999999", 255},
                 {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(color_control_parse_value(c.text), c.value) << (c.text ? c.text : "null");
}

TEST(ColorControlModelTest, SwatchesSitBesideTheirTexts)
{
    BRect frame(20, 60, 270, 140);
    // Without a label the swatch starts at the frame's corner and ignores the text sizes. With one
    // it starts 8 pixels after the text, 20 + 60 + 8 = 88, and takes the text's height, 13.
    expect_rect(color_control_color_swatch(frame, false, 0, 0), BRect(20, 60, 52, 76), "no label");
    expect_rect(color_control_color_swatch(frame, true, 60, 13), BRect(88, 60, 127, 73), "label");
    expect_rect(color_control_accept_swatch(BRect(28, 81, 78, 94)), BRect(86, 81, 125, 94),
                "accept");
    // Centre minus half the size: (86 + 125) / 2 - 15 = 90.5 and (81 + 94) / 2 - 4.5 = 83. Half
    // pixels are kept, not rounded.
    BPoint centred = color_control_centred(BRect(86, 81, 125, 94), 30, 9);
    EXPECT_FLOAT_EQ(centred.x, 90.5f);
    EXPECT_FLOAT_EQ(centred.y, 83);
}

// The row height is the space left after the gaps between rows, divided by their number and cut to
// a whole pixel: four rows with spacing 2 give (38 - 3 x 2) / 4 = 8.
struct RowsCase
{
    int32 space;
    bool alpha;
    float spacing;
    // Upper limit for the row height; 0 means no limit, so three rows then get 38 / 3 cut to 12.
    float maxHeight;
    float height;
    // Row index of each channel, -1 when not shown.
    int32 index[QX_CHANNEL_COUNT];
};

// Frame (20, 60)-(270, 140) with the first row at y0 = 102: 38 pixels high.
const RowsCase kRowsCases[] = {
    {QX_COLOR_SPACE_RGB, false, 0, 12, 12, {0, 1, 2, -1, -1, -1, -1}},
    {QX_COLOR_SPACE_RGB, false, 0, 0, 12, {0, 1, 2, -1, -1, -1, -1}},
    {QX_COLOR_SPACE_RGB, false, 0, 10, 10, {0, 1, 2, -1, -1, -1, -1}},
    {QX_COLOR_SPACE_RGB, true, 0, 0, 9, {0, 1, 2, 3, -1, -1, -1}},
    {QX_COLOR_SPACE_HSV, true, 2, 0, 8, {-1, -1, -1, 3, 0, 1, 2}},
    {QX_COLOR_SPACE_RGB_HSV, false, 0, 0, 6, {0, 1, 2, -1, 3, 4, 5}},
    {QX_COLOR_SPACE_RGB_HSV, true, 1, 0, 4, {0, 1, 2, 6, 3, 4, 5}},
};

TEST(ColorControlModelTest, RowsFollowTheModel)
{
    BRect frame(20, 60, 270, 140);
    for (const RowsCase& c : kRowsCases) {
        float height = 0;
        BRect rows[QX_CHANNEL_COUNT];
        color_control_rows(frame, 102, c.space, c.alpha, c.spacing, c.maxHeight, &height, rows);
        EXPECT_FLOAT_EQ(height, c.height) << "model " << c.space;
        for (int32 channel = 0; channel < QX_CHANNEL_COUNT; channel++) {
            // A channel the model does not show must come back as an invalid rectangle; it has no
            // position to check, so the loop moves on.
            if (c.index[channel] < 0) {
                EXPECT_FALSE(rows[channel].IsValid()) << "model " << c.space << " " << channel;
                continue;
            }
            // BRect edges are inclusive, so a row of height h ends at top + h - 1 and the next
            // begins h plus the spacing further down.
            float top = 102 + c.index[channel] * (c.spacing + c.height);
            expect_rect(rows[channel], BRect(28, top, 261, top + c.height - 1), "row");
        }
    }
}

// In the HSV model the first row, where red is in the RGB model, is hue.
TEST(ColorControlModelTest, PressesFindTheRowOfTheModel)
{
    BRect frame(20, 60, 270, 140);
    float height = 0;
    BRect rgb[QX_CHANNEL_COUNT];
    BRect hsv[QX_CHANNEL_COUNT];
    color_control_rows(frame, 102, QX_COLOR_SPACE_RGB, false, 0, 12, &height, rgb);
    // Four rows cannot keep the allowed 12 pixels: 38 / 4 gives 9, so alpha, the last row, covers
    // 129 to 137 and the press at 132 hits it.
    color_control_rows(frame, 102, QX_COLOR_SPACE_HSV, true, 0, 12, &height, hsv);

    BPoint onFirstRow(100, 105);
    EXPECT_EQ(color_control_row_at(rgb, onFirstRow), QX_RED_CHANNEL);
    EXPECT_EQ(color_control_row_at(hsv, onFirstRow), QX_HUE_CHANNEL);
    EXPECT_EQ(color_control_row_at(hsv, BPoint(100, 132)), QX_ALPHA_CHANNEL);
    // The third RGB row ends at 137, so 139 is below the rows though still inside the frame; the
    // next press is left of the rows, which start at 28.
    EXPECT_EQ(color_control_row_at(rgb, BPoint(100, 139)), -1);
    EXPECT_EQ(color_control_row_at(rgb, BPoint(10, 105)), -1);
}

TEST(ColorControlModelTest, MenuTriangles)
{
    // Both triangles share one vertical span inside the accept swatch's height; the second ends 8
    // pixels inside the frame's right edge.
    BRect names, space;
    color_control_buttons(BRect(20, 60, 270, 140), BRect(86, 81, 125, 94), &names, &space);
    expect_rect(names, BRect(145, 85, 157, 91), "names");
    expect_rect(space, BRect(250, 85, 262, 91), "space");
}

TEST(ColorControlModelTest, ModelLabels)
{
    EXPECT_STREQ(color_control_space_label(1), "RGB");
    EXPECT_STREQ(color_control_space_label(2), "HSV");
    EXPECT_STREQ(color_control_space_label(4), "RGB+HSV");
    // The combined model is a value of its own, 4, not the sum of 1 and 2, so 3 has no label. In
    // the other direction 0 stands for an unknown label, and case matters.
    EXPECT_EQ(color_control_space_label(3), nullptr);
    EXPECT_EQ(color_control_space_of_label("RGB+HSV"), 4);
    EXPECT_EQ(color_control_space_of_label("rgb"), 0);
    EXPECT_EQ(color_control_space_of_label(nullptr), 0);
}

TEST(ColorControlModelTest, GradientColumns)
{
    uint8 values[300];
    color_control_gradient_values(256, values);
    for (int32 k = 0; k < 256; k++)
        ASSERT_EQ(values[k], k);

    // Column k holds k x 256 / width cut to a whole number. Scaling by 255 would end at 278 x 255
    // / 279 = 254.08 and never reach 255.
    color_control_gradient_values(279, values);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 0); // 0.917
    EXPECT_EQ(values[2], 1);
    EXPECT_EQ(values[278], 255); // 255.08
    for (int32 k = 1; k < 279; k++)
        ASSERT_GE(values[k], values[k - 1]);

    color_control_gradient_values(1, values);
    EXPECT_EQ(values[0], 0);
    // With a width of 0 nothing may be written, so the 9 must survive.
    values[0] = 9;
    color_control_gradient_values(0, values);
    EXPECT_EQ(values[0], 9);
}

TEST(ColorControlModelTest, GradientColours)
{
    const uint8 hsv[3] = {0, 255, 255};
    QxColor working = {10, 20, 30, 77};
    // Red, green and blue columns replace one channel of the working colour and keep its alpha.
    // Hue, saturation and value columns replace one entry of hsv and come out opaque. Hue runs
    // over 0 to 255, so 85, a third of the circle, is green.
    const struct
    {
        int32 channel;
        uint8 c;
        QxColor color;
    } cases[] = {
        {QX_RED_CHANNEL, 99, {99, 20, 30, 77}},           {QX_GREEN_CHANNEL, 99, {10, 99, 30, 77}},
        {QX_BLUE_CHANNEL, 99, {10, 20, 99, 77}},          {QX_HUE_CHANNEL, 85, {0, 255, 0, 255}},
        {QX_SATURATION_CHANNEL, 0, {255, 255, 255, 255}}, {QX_VALUE_CHANNEL, 0, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        QxColor color = color_control_gradient_color(c.channel, c.c, working, hsv);
        EXPECT_TRUE(same_color(color, c.color)) << c.channel << ": " << describe(color);
    }

    // The blend shifts by 8, dividing by 256 and not 255, so even full alpha loses a level: 255 x
    // 255 >> 8 = 254 and 100 x 255 >> 8 = 99.
    EXPECT_TRUE(same_color(color_control_alpha_pixel({255, 0, 100, 255}, 255, true),
                           QxColor{254, 0, 99, 255}));
    // (0 x 0 + 250 x 255) >> 8 = 249; the odd squares are 200: 199.
    EXPECT_TRUE(same_color(color_control_alpha_pixel({255, 0, 100, 255}, 0, true),
                           QxColor{249, 249, 249, 255}));
    EXPECT_TRUE(same_color(color_control_alpha_pixel({255, 0, 100, 255}, 0, false),
                           QxColor{199, 199, 199, 255}));
}

// The thumb's shades depend on the channel alone, not on the working colour, so they stay the same
// while a drag changes the colour.
TEST(ColorControlModelTest, ThumbColours)
{
    EXPECT_TRUE(
        same_color(color_control_slider_colors(QX_RED_CHANNEL).light, QxColor{250, 180, 200, 255}));
    EXPECT_TRUE(
        same_color(color_control_slider_colors(QX_GREEN_CHANNEL).dark, QxColor{0, 200, 0, 255}));
    EXPECT_TRUE(
        same_color(color_control_slider_colors(QX_BLUE_CHANNEL).face, QxColor{180, 180, 250, 255}));
    EXPECT_TRUE(same_color(color_control_slider_colors(QX_SATURATION_CHANNEL).face,
                           QxColor{240, 240, 0, 255}));
    EXPECT_TRUE(same_color(color_control_slider_colors(QX_ALPHA_CHANNEL).light,
                           QxColor{240, 240, 240, 255}));
}

} // namespace
