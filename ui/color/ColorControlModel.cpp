/*
 * Turns a frame, a colour model and channel bytes into row, thumb and swatch rectangles, and
 * pointer positions back into channel bytes. Rows are laid out first, since the hit test, thumb
 * and value functions work on those rectangles. For coupled channels the ratios are taken once
 * from a start colour and then applied to the values that follow. The remaining functions pick
 * labels and colours; no state changes between calls.
 */
#include "color/ColorControlModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <InterfaceDefs.h>

#include "color/ColorConversions.h"

namespace {

struct SpaceLabel
{
    int32 space;
    const char* label;
};

const SpaceLabel kSpaceLabels[] = {
    {QX_COLOR_SPACE_RGB, "RGB"},
    {QX_COLOR_SPACE_HSV, "HSV"},
    {QX_COLOR_SPACE_RGB_HSV, "RGB+HSV"},
};

uint8 channel_of(QxColor color, int32 channel)
{
    switch (channel) {
    case QX_RED_CHANNEL:
        return color.red;
    case QX_GREEN_CHANNEL:
        return color.green;
    default:
        return color.blue;
    }
}

void set_channel(QxColor* color, int32 channel, uint8 value)
{
    switch (channel) {
    case QX_RED_CHANNEL:
        color->red = value;
        break;
    case QX_GREEN_CHANNEL:
        color->green = value;
        break;
    default:
        color->blue = value;
        break;
    }
}

// Room the thumb has to travel along the row.
float travel_of(BRect row)
{
    // Negative when the row is narrower than the thumb, so callers clamp or test it; a row from 8
    // to 291 gives 260.
    return row.right - row.left - QX_THUMB_WIDTH;
}

} // namespace

const char* color_control_space_label(int32 colorSpace)
{
    for (const SpaceLabel& entry : kSpaceLabels) {
        if (entry.space == colorSpace)
            return entry.label;
    }
    return nullptr;
}

int32 color_control_space_of_label(const char* label)
{
    if (label == nullptr)
        return 0;
    for (const SpaceLabel& entry : kSpaceLabels) {
        if (strcmp(entry.label, label) == 0)
            return entry.space;
    }
    return 0;
}

BRect color_control_color_swatch(BRect frame, bool hasLabel, float labelWidth, float labelHeight)
{
    if (!hasLabel)
        return BRect(frame.left, frame.top, frame.left + 32, frame.top + 16);
    float left = frame.left + labelWidth + 8;
    return BRect(left, frame.top, left + 3 * labelHeight, frame.top + labelHeight);
}

BRect color_control_accept_swatch(BRect currentFrame)
{
    float height = currentFrame.bottom - currentFrame.top;
    float left = currentFrame.right + 8;
    return BRect(left, currentFrame.top, left + 3 * height, currentFrame.top + height);
}

BPoint color_control_centred(BRect swatch, float width, float height)
{
    return BPoint(swatch.left + ((swatch.right - swatch.left) - width) * 0.5f,
                  swatch.top + ((swatch.bottom - swatch.top) - height) * 0.5f);
}

int32 color_control_row_count(int32 colorSpace, bool showAlpha)
{
    // Codes other than the combined one count as three rows, matching color_control_rows, which
    // lays an unknown code out as RGB.
    int32 count = colorSpace == QX_COLOR_SPACE_RGB_HSV ? 6 : 3;
    return showAlpha ? count + 1 : count;
}

void color_control_rows(BRect frame, float y0, int32 colorSpace, bool showAlpha, float spacing,
                        float maxSliderHeight, float* sliderHeight, BRect rows[QX_CHANNEL_COUNT])
{
    int32 count = color_control_row_count(colorSpace, showAlpha);
    // The gaps come off first: bottom 100, y0 20, spacing 4 and 4 rows give (80 - 12) / 4 = 17,
    // with tops at 20, 41, 62 and 83. A frame too short gives a height of 0 or less, whose rows
    // are invalid and cannot be hit.
    float height = floorf((frame.bottom - y0 - spacing * (count - 1)) / count);
    if (maxSliderHeight > 0 && maxSliderHeight < height)
        height = maxSliderHeight;
    *sliderHeight = height;

    auto row = [&](int32 k) {
        float top = y0 + k * (spacing + height);
        return BRect(frame.left + 8, top, frame.right - 9, top + height - 1);
    };
    for (int32 channel = 0; channel < QX_CHANNEL_COUNT; channel++)
        rows[channel] = color_control_invalid_row();

    int32 next = 0;
    if (colorSpace == QX_COLOR_SPACE_HSV) {
        rows[QX_HUE_CHANNEL] = row(next++);
        rows[QX_SATURATION_CHANNEL] = row(next++);
        rows[QX_VALUE_CHANNEL] = row(next++);
    } else {
        rows[QX_RED_CHANNEL] = row(next++);
        rows[QX_GREEN_CHANNEL] = row(next++);
        rows[QX_BLUE_CHANNEL] = row(next++);
        if (colorSpace == QX_COLOR_SPACE_RGB_HSV) {
            rows[QX_HUE_CHANNEL] = row(next++);
            rows[QX_SATURATION_CHANNEL] = row(next++);
            rows[QX_VALUE_CHANNEL] = row(next++);
        }
    }
    // next now equals the number of rows placed, so alpha lands at the bottom, below the HSV rows
    // too, although its index is 3.
    if (showAlpha)
        rows[QX_ALPHA_CHANNEL] = row(next);
}

void color_control_buttons(BRect frame, BRect acceptSwatch, BRect* namesButton, BRect* spaceButton)
{
    *namesButton = BRect(acceptSwatch.right + 20, acceptSwatch.top + 4, acceptSwatch.right + 32,
                         acceptSwatch.top + 10);
    *spaceButton =
        BRect(frame.right - 20, acceptSwatch.top + 4, frame.right - 8, acceptSwatch.top + 10);
}

int32 color_control_row_at(const BRect rows[QX_CHANNEL_COUNT], BPoint point)
{
    for (int32 channel = 0; channel < QX_CHANNEL_COUNT; channel++) {
        if (rows[channel].IsValid() && rows[channel].Contains(point))
            return channel;
    }
    return -1;
}

float color_control_thumb_left(BRect row, uint8 value)
{
    float travel = std::max(travel_of(row), 0.0f);
    return floorf(row.left + value * travel / 255);
}

BRect color_control_thumb(BRect row, uint8 value)
{
    float left = color_control_thumb_left(row, value);
    return BRect(left, row.top, left + QX_THUMB_WIDTH - 1, row.bottom);
}

bool color_control_row_value(BRect row, float x, float grab, uint8* value)
{
    float travel = travel_of(row);
    if (!(travel > 0))
        return false;
    // 11 is the centre column of a thumb 23 wide. Both directions round down, so a value may not
    // survive the round trip: on a row from 8 to 291, 128 puts the thumb at 138, and its centre at
    // 149 reads back as 130 x 255 / 260, cut to 127.
    float offset = std::clamp(x - row.left - 11 - grab, 0.0f, travel);
    *value = (uint8)std::min(255.0f, truncf(offset * 255 / travel));
    return true;
}

uint8 color_control_parse_value(const char* text)
{
    if (text == nullptr)
        return 0;
    // strtol stops at the first character that is not a digit and saturates on overflow, so 12a
    // gives 12, a huge number 255 and -5 gives 0.
    long number = strtol(text, nullptr, 10);
    return (uint8)std::clamp(number, 0L, 255L);
}

bool color_control_accept_is_light(QxColor workingColor)
{
    // Pure red gives 76 and counts as dark; pure green gives 150 and does not.
    int32 luminance =
        (int32)(0.3 * workingColor.red + 0.59 * workingColor.green + 0.11 * workingColor.blue);
    return luminance < 148 && workingColor.alpha > 128;
}

// Control and Option work from these ratios and not from the colour as it stands, so rounding and
// clipping at one value do not carry into the next.
QxChannelCoupling color_coupling_begin(QxColor start, int32 channel)
{
    QxChannelCoupling coupling;
    coupling.channel = channel;
    float c = channel_of(start, channel);
    for (int32 other = QX_RED_CHANNEL; other <= QX_BLUE_CHANNEL; other++) {
        if (other == channel)
            continue;
        float o = channel_of(start, other);
        // The substitutes for c = 0 and c = 255 avoid dividing by zero. From red 200 and green
        // 100, with red dragged, green's ratio is 0.5 and its complement 155 / 55, about 2.82.
        coupling.ratio[other] = c == 0 ? o : o / c;
        coupling.complement[other] = c == 255 ? 255 - o : (255 - o) / (255 - c);
    }
    return coupling;
}

void color_coupling_apply(const QxChannelCoupling& coupling, uint8 value, uint32 modifiers,
                          QxColor* color)
{
    set_channel(color, coupling.channel, value);
    for (int32 other = QX_RED_CHANNEL; other <= QX_BLUE_CHANNEL; other++) {
        if (other == coupling.channel)
            continue;
        if ((modifiers & (B_SHIFT_KEY | B_COMMAND_KEY)) != 0)
            set_channel(color, other, value);
        if ((modifiers & B_CONTROL_KEY) != 0) {
            // With ratio 0.5 and value 100 this gives 50. A ratio above 1 can pass 255, and the
            // limit must come before the cast, as converting an out-of-range float to a byte is
            // undefined.
            float scaled = truncf(coupling.ratio[other] * value);
            set_channel(color, other, scaled > 255 ? 255 : (uint8)scaled);
        }
        if ((modifiers & B_OPTION_KEY) != 0) {
            // With complement 155 / 55 and value 210, about 126.8 is taken from 255, which leaves
            // 128; at value 145 the result is about -55 and is held at 0.
            float scaled = truncf(255 - (255 - value) * coupling.complement[other]);
            set_channel(color, other, scaled < 0 ? 0 : (uint8)scaled);
        }
    }
}

const QxSliderColors& color_control_slider_colors(int32 channel)
{
    static const QxSliderColors kRed = {
        {250, 180, 200, 255}, {200, 0, 0, 255}, {250, 160, 160, 255}};
    static const QxSliderColors kGreen = {
        {220, 250, 220, 255}, {0, 200, 0, 255}, {150, 250, 150, 255}};
    static const QxSliderColors kBlue = {
        {200, 200, 250, 255}, {0, 0, 200, 255}, {180, 180, 250, 255}};
    static const QxSliderColors kHsv = {
        {230, 230, 200, 255}, {160, 160, 0, 255}, {240, 240, 0, 255}};
    static const QxSliderColors kAlpha = {
        {240, 240, 240, 255}, {200, 200, 200, 255}, {220, 220, 220, 255}};
    switch (channel) {
    case QX_RED_CHANNEL:
        return kRed;
    case QX_GREEN_CHANNEL:
        return kGreen;
    case QX_BLUE_CHANNEL:
        return kBlue;
    case QX_ALPHA_CHANNEL:
        return kAlpha;
    default:
        return kHsv;
    }
}

void color_control_gradient_values(int32 width, uint8* values)
{
    if (width <= 0)
        return;
    // At 128 columns the step is 2 and the last value 254; at 512 it is 0.5 and each value fills
    // two columns.
    float step = 256.0f / width;
    float a = 0;
    for (int32 column = 0; column < width; column++) {
        // The float sum can reach 256 on the last column; it stays a byte.
        values[column] = (uint8)std::min(255.0f, truncf(a));
        a += step;
    }
}

QxColor color_control_gradient_color(int32 channel, uint8 c, QxColor working, const uint8 hsv[3])
{
    QxColor color = working;
    switch (channel) {
    case QX_RED_CHANNEL:
    case QX_GREEN_CHANNEL:
    case QX_BLUE_CHANNEL:
        set_channel(&color, channel, c);
        return color;
    case QX_HUE_CHANNEL:
        // HSVtoRGB writes all three channels and alpha is set below, so nothing of working is left
        // on the HSV rows.
        HSVtoRGB(c, hsv[1], hsv[2], &color.red, &color.green, &color.blue);
        break;
    case QX_SATURATION_CHANNEL:
        HSVtoRGB(hsv[0], c, hsv[2], &color.red, &color.green, &color.blue);
        break;
    default:
        HSVtoRGB(hsv[0], hsv[1], c, &color.red, &color.green, &color.blue);
        break;
    }
    color.alpha = 255;
    return color;
}

QxColor color_control_alpha_pixel(QxColor working, uint8 c, bool evenSquare)
{
    uint32 checker = evenSquare ? 250 : 200;
    // The shift divides by 256 instead of 255: the sum is at most 255 x 255, so the result fits a
    // byte, and opaque white comes out as 254.
    auto mix = [&](uint8 channel) { return (uint8)((channel * c + checker * (255 - c)) >> 8); };
    return QxColor{mix(working.red), mix(working.green), mix(working.blue), 255};
}
