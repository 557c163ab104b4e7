#pragma once

// The arithmetic of the colour control (QxDDColorControl) that needs no
// window: the geometry of its swatches, slider rows and menu triangles, the
// value a pointer position stands for on a row, the couplings between the
// channels while one is dragged, and the small decisions of its drawing.
// Pure functions on values; any thread may call them.

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "color/QxColor.h"

// The control's channels, in the order of its rows, thumbs and value images.
enum : int32
{
    QX_RED_CHANNEL = 0,
    QX_GREEN_CHANNEL = 1,
    QX_BLUE_CHANNEL = 2,
    QX_ALPHA_CHANNEL = 3,
    QX_HUE_CHANNEL = 4,
    QX_SATURATION_CHANNEL = 5,
    QX_VALUE_CHANNEL = 6,
    QX_CHANNEL_COUNT = 7,
};

// Colour-model codes: the current model, and the bits of the allowed set.
enum : int32
{
    QX_COLOR_SPACE_RGB = 1,
    QX_COLOR_SPACE_HSV = 2,
    QX_COLOR_SPACE_RGB_HSV = 4,
};

// The thumb's width is the row's dead length: the thumb's centre runs from
// L + 11 to R - 12.
constexpr float QX_THUMB_WIDTH = 23;

// The menu label of a model code ("RGB", "HSV", "RGB+HSV"), or null.
const char* color_control_space_label(int32 colorSpace);
// The model code of a menu label, or 0.
int32 color_control_space_of_label(const char* label);

// A row that was never laid out, or belongs to a channel not shown.
inline BRect color_control_invalid_row()
{
    return BRect(0, 0, -1, -1);
}

// The colour swatch at the frame's left-top: 32 x 16 without a label, else
// 3h x h right of a label w x h, 8 pixels from it.
BRect color_control_color_swatch(BRect frame, bool hasLabel, float labelWidth, float labelHeight);
// The accept swatch right of the "Current:" text drawer's frame, as high as
// it and three times as wide.
BRect color_control_accept_swatch(BRect currentFrame);
// The left-top that centres a text of width x height in swatch.
BPoint color_control_centred(BRect swatch, float width, float height);

// Number of rows for a model (3 or 6, plus the alpha row).
int32 color_control_row_count(int32 colorSpace, bool showAlpha);
// Lays the seven rows out from y0 down to the frame's bottom: rows of the
// channels the model does not show (and the alpha row without alpha) are
// invalid. The row height is capped by maxSliderHeight when it is above 0.
void color_control_rows(BRect frame, float y0, int32 colorSpace, bool showAlpha, float spacing,
                        float maxSliderHeight, float* sliderHeight, BRect rows[QX_CHANNEL_COUNT]);
// The two small menu triangles' boxes: the named colours right of the accept
// swatch, the colour models at the frame's right.
void color_control_buttons(BRect frame, BRect acceptSwatch, BRect* namesButton, BRect* spaceButton);

// The channel whose row holds point, in the order red, green, blue, alpha,
// hue, saturation, value; -1 for none.
int32 color_control_row_at(const BRect rows[QX_CHANNEL_COUNT], BPoint point);

// Left column of the thumb of value on row: floor(L + value x W / 255) with
// W = R - L - 23, the length the thumb can travel (0 for a row no wider than
// the thumb).
float color_control_thumb_left(BRect row, uint8 value);
BRect color_control_thumb(BRect row, uint8 value);
// The value that pointer column x stands for on row, the thumb's centre held
// grab pixels left of the pointer: trunc(clamp(x - L - 11 - grab, 0, W) x 255
// / W). False, and value untouched, when the row leaves the thumb no room to
// travel (W <= 0): the channel then keeps its value.
bool color_control_row_value(BRect row, float x, float grab, uint8* value);

// Editor text as a channel value: a base-10 integer (0 when the text does
// not start with one) clamped to 0-255.
uint8 color_control_parse_value(const char* text);

// Whether "Accept" is written in white on the working colour: dark (luminance
// trunc(0.3 r + 0.59 g + 0.11 b) below 148) and mostly opaque (alpha above 128).
bool color_control_accept_is_light(QxColor workingColor);

// The ratios that tie the two other channels of red, green and blue to the
// dragged one, fixed when the press starts.
struct QxChannelCoupling
{
    int32 channel = QX_RED_CHANNEL;
    // Indexed by channel (red, green, blue); the dragged channel's own
    // entries are unused. ratio: o / c (o when c = 0); complement:
    // (255 - o) / (255 - c) (255 - o when c = 255).
    float ratio[3] = {};
    float complement[3] = {};
};

QxChannelCoupling color_coupling_begin(QxColor start, int32 channel);
// Sets the dragged channel of color to value and the other two by the
// modifier keys, in this order: Shift or Command make a grey (both := value);
// Control keeps the colour's ratios (trunc(ratio x value), at most 255);
// Option keeps the ratios of the distances to white (trunc(255 - (255 -
// value) x complement), at least 0). Alpha is not touched.
void color_coupling_apply(const QxChannelCoupling& coupling, uint8 value, uint32 modifiers,
                          QxColor* color);

// The three colours of a row's thumb, by channel (hue, saturation and value
// share theirs).
struct QxSliderColors
{
    QxColor light;
    QxColor dark;
    QxColor face;
};
const QxSliderColors& color_control_slider_colors(int32 channel);

// The gradient's column values across a row width pixels wide: c starts at
// 0 and grows by 256 / width per column (a float sum, truncated for each
// column); nothing for width <= 0.
void color_control_gradient_values(int32 width, uint8* values);

// The colour of gradient value c on a red, green, blue, hue, saturation or
// value row: the working colour with its channel replaced (alpha as it is),
// or the HSV triple with one of its parts replaced, opaque.
QxColor color_control_gradient_color(int32 channel, uint8 c, QxColor working, const uint8 hsv[3]);
// The alpha row's pixel: the working colour at alpha c over the checker grey
// (250 on even squares, 200 on odd ones), written opaque.
QxColor color_control_alpha_pixel(QxColor working, uint8 c, bool evenSquare);
