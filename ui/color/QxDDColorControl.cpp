/*
 * Keeps a stored colour, a working colour and the working colour's HSV triple, and lays out and
 * draws the picker that shows them. The setters change these values and call Invalidate; nothing
 * is drawn until DirectDraw runs. DirectDraw first lays out again if m_needs_layout is set or the
 * frame has changed, then paints texts, swatches, menu buttons and slider rows from the stored
 * rectangles. RenderSliderValues must run before the rows, which overlay the number images it
 * makes. m_needs_layout stays set until the drawing ends, because RenderSliderValues reads it too.
 */
#include "color/QxDDColorControl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Bitmap.h>
#include <Font.h>

#include "color/ColorConversions.h"
#include "host/QxBitmapView.h"
#include "widgets/QxDDString.h"

namespace {

const QxColor kBlack = {0, 0, 0, 255};
const QxColor kWhite = {255, 255, 255, 255};
const QxColor kBevel = {50, 50, 50, 255};

void fill(BBitmap* target, BRect r, BRect clip, QxColor color, drawing_mode mode = B_OP_COPY)
{
    // Rectangles that do not meet give an invalid intersection, which is skipped.
    r = r & clip;
    if (r.IsValid())
        QxBitmapView::FillRectangle(target, r, color, mode);
}

// Limits the model to the three known values, since DirectDraw picks its rows by testing what the
// model is not.
int32 valid_space(int32 colorSpace)
{
    if (colorSpace == QX_COLOR_SPACE_HSV || colorSpace == QX_COLOR_SPACE_RGB_HSV)
        return colorSpace;
    return QX_COLOR_SPACE_RGB;
}

} // namespace

QxDDColorControl::QxDDColorControl(BRect frame, const char* name, const char* label,
                                   int32 colorSpace, int32 allowedColorSpaces, bool showAlpha,
                                   QxColor color, float sliderSpacing, float maxSliderHeight)
    : QxDirectDrawer(frame, name, QX_WANTS_MOUSE_DOWN | QX_WILL_DRAW, nullptr),
      m_label(label != nullptr ? strdup(label) : nullptr), m_show_alpha(showAlpha),
      m_temp_color(color), m_color(color), m_color_space(valid_space(colorSpace)),
      m_slider_spacing(sliderSpacing), m_max_slider_height(maxSliderHeight),
      m_allowed_color_spaces(allowedColorSpaces)
{
    // Invalid rows are skipped by render_row, and an invalid thumb cannot be hit by a press, so a
    // control that was never laid out has no active sliders.
    for (int32 channel = 0; channel < QX_CHANNEL_COUNT; channel++) {
        m_rows[channel] = color_control_invalid_row();
        m_thumbs[channel] = color_control_invalid_row();
    }
    // Different in every byte, so that the first draw makes every text.
    m_last_drawn_color = QxColor{(uint8)(color.red + 1), (uint8)(color.green + 1),
                                 (uint8)(color.blue + 1), (uint8)(color.alpha + 1)};
    // Makes the triple match the colour passed in, which the member initialisers stored only as
    // red, green, blue and alpha.
    recompute_hsv();
}

QxDDColorControl::~QxDDColorControl()
{
    // Pointers that no layout or draw has filled are still null, which delete accepts.
    delete m_label_string;
    delete m_current_string;
    delete m_accept_string_dark;
    delete m_accept_string_light;
    for (BBitmap* image : m_value_images)
        delete image;
    // The label came from strdup, so it goes back through free and not delete.
    free(m_label);
}

// Derives the triple from the working colour. Called after a change to red, green or blue, never
// after a change to the triple itself, where the round trip through bytes could alter the hue just
// set.
void QxDDColorControl::recompute_hsv()
{
    RGBtoHSV(m_temp_color.red, m_temp_color.green, m_temp_color.blue, &m_temp_hsv[0],
             &m_temp_hsv[1], &m_temp_hsv[2]);
}

// Derives red, green and blue from the triple and leaves alpha as it is, since HSV has no part for
// it.
void QxDDColorControl::recompute_rgb()
{
    HSVtoRGB(m_temp_hsv[0], m_temp_hsv[1], m_temp_hsv[2], &m_temp_color.red, &m_temp_color.green,
             &m_temp_color.blue);
}

void QxDDColorControl::SetColor(QxColor color)
{
    m_color = color;
    m_temp_color = color;
    recompute_hsv();
    Invalidate();
}

// Leaves m_color alone, so the upper swatch still shows the colour that a press on it brings back.
void QxDDColorControl::SetTempColor(QxColor color)
{
    m_temp_color = color;
    recompute_hsv();
    Invalidate();
}

void QxDDColorControl::SetRGBColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    SetTempColor(QxColor{red, green, blue, alpha});
}

// Reports the working colour, not the one Color() returns.
void QxDDColorControl::RGBColor(uint8* red, uint8* green, uint8* blue, uint8* alpha) const
{
    if (red != nullptr)
        *red = m_temp_color.red;
    if (green != nullptr)
        *green = m_temp_color.green;
    if (blue != nullptr)
        *blue = m_temp_color.blue;
    if (alpha != nullptr)
        *alpha = m_temp_color.alpha;
}

void QxDDColorControl::SetHSVColor(uint8 hue, uint8 saturation, uint8 value, uint8 alpha)
{
    // The triple is kept exactly as given and the colour is computed from it, so HSVColor returns
    // these same numbers even for a grey, whose red, green and blue hold no hue.
    m_temp_hsv[0] = hue;
    m_temp_hsv[1] = saturation;
    m_temp_hsv[2] = value;
    m_temp_color.alpha = alpha;
    recompute_rgb();
    Invalidate();
}

void QxDDColorControl::HSVColor(uint8* hue, uint8* saturation, uint8* value, uint8* alpha) const
{
    if (hue != nullptr)
        *hue = m_temp_hsv[0];
    if (saturation != nullptr)
        *saturation = m_temp_hsv[1];
    if (value != nullptr)
        *value = m_temp_hsv[2];
    if (alpha != nullptr)
        *alpha = m_temp_color.alpha;
}

uint8 QxDDColorControl::channel_value(int32 channel) const
{
    switch (channel) {
    case QX_RED_CHANNEL:
        return m_temp_color.red;
    case QX_GREEN_CHANNEL:
        return m_temp_color.green;
    case QX_BLUE_CHANNEL:
        return m_temp_color.blue;
    case QX_ALPHA_CHANNEL:
        return m_temp_color.alpha;
    default:
        // Hue, saturation and value must be consecutive channels in that order: the distance from
        // QX_HUE_CHANNEL is the index into the triple. A channel outside the known ones would read
        // past the array.
        return m_temp_hsv[channel - QX_HUE_CHANNEL];
    }
}

// The single place that changes one channel by number while keeping both models in step. It does
// not call Invalidate or take the host's lock; edit_channel and drag_channel do both around it.
void QxDDColorControl::store_channel(int32 channel, uint8 value)
{
    switch (channel) {
    case QX_RED_CHANNEL:
        m_temp_color.red = value;
        recompute_hsv();
        break;
    case QX_GREEN_CHANNEL:
        m_temp_color.green = value;
        recompute_hsv();
        break;
    case QX_BLUE_CHANNEL:
        m_temp_color.blue = value;
        recompute_hsv();
        break;
    case QX_ALPHA_CHANNEL:
        // Alpha is in neither conversion, so nothing is recomputed.
        m_temp_color.alpha = value;
        break;
    default:
        m_temp_hsv[channel - QX_HUE_CHANNEL] = value;
        recompute_rgb();
        break;
    }
}

bool QxDDColorControl::ShowsLightAccept() const
{
    return color_control_accept_is_light(m_temp_color);
}

void QxDDColorControl::SetLabel(const char* text)
{
    if (m_label == nullptr)
        return;
    if (m_label_string == nullptr) {
        // Not laid out yet: the first layout makes the label drawer, which
        // then shows this text.
        m_label_string = new QxDDString(BPoint(Frame().left, Frame().top + 1), "", text, nullptr,
                                        nullptr, kBlack, B_ALIGN_LEFT);
    } else {
        m_label_string->SetText(text);
    }
    // A new text sets no layout flag, so the swatch beside it is moved here, using the width the
    // label has now.
    BRect label = m_label_string->Frame();
    m_color_swatch = color_control_color_swatch(Frame(), true, label.Width(), label.Height());
    Invalidate();
}

void QxDDColorControl::SetSwatchTexts(const char* working, const char* accept)
{
    // Null is stored as an empty text, because a std::string must not be assigned a null pointer.
    // The drawers themselves are rebuilt from these strings by the next lay_out.
    m_working_text = working != nullptr ? working : "";
    m_accept_text = accept != nullptr ? accept : "";
    m_needs_layout = true;
    Invalidate();
}

// Places the parts from the top down, and the order matters: the label's size fixes the colour
// swatch, the swatch's bottom fixes the working text, that text's frame fixes the accept swatch
// and the top of the rows, and the accept swatch fixes the two buttons.
void QxDDColorControl::lay_out()
{
    BRect frame = Frame();
    BPoint labelPlace(frame.left, frame.top + 1);
    if (m_label == nullptr) {
        m_color_swatch = color_control_color_swatch(frame, false, 0, 0);
    } else {
        // An existing label drawer is only moved, not rebuilt: m_label still holds the
        // construction text, and using it again would undo a SetLabel.
        if (m_label_string == nullptr)
            m_label_string =
                new QxDDString(labelPlace, "", m_label, nullptr, nullptr, kBlack, B_ALIGN_LEFT);
        else if (m_label_string->Position() != labelPlace)
            m_label_string->SetPosition(labelPlace);
        BRect label = m_label_string->Frame();
        m_color_swatch = color_control_color_swatch(frame, true, label.Width(), label.Height());
    }

    // Built anew because SetSwatchTexts may have changed the text. With a swatch bottom of 30 it
    // starts at 38, and the rows start 8 below its own bottom.
    delete m_current_string;
    m_current_string = new QxDDString(BPoint(frame.left + 8, m_color_swatch.bottom + 8), "current",
                                      m_working_text.c_str(), nullptr, nullptr, kBlack,
                                      B_ALIGN_LEFT);
    BRect current = m_current_string->Frame();
    m_accept_swatch = color_control_accept_swatch(current);

    delete m_accept_string_dark;
    delete m_accept_string_light;
    // The same text is prepared in black and in white, so DirectDraw can switch between them as
    // the working colour changes without another layout. Both start at (0, 0) only to be measured,
    // then are centred on the swatch.
    m_accept_string_dark =
        new QxDDString(BPoint(0, 0), "accept", m_accept_text.c_str(), nullptr, nullptr, kBlack,
                       B_ALIGN_LEFT);
    m_accept_string_light =
        new QxDDString(BPoint(0, 0), "accept", m_accept_text.c_str(), nullptr, nullptr, kWhite,
                       B_ALIGN_LEFT);
    for (QxDDString* accept : {m_accept_string_dark, m_accept_string_light}) {
        BRect text = accept->Frame();
        accept->SetPosition(color_control_centred(m_accept_swatch, text.Width(), text.Height()));
    }

    color_control_rows(frame, current.bottom + 8, m_color_space, m_show_alpha, m_slider_spacing,
                       m_max_slider_height, &m_slider_height, m_rows);
    // Old thumbs belong to the old rows; they stay invalid until render_row computes them, so a
    // press before the next draw cannot grab one at a stale place.
    for (BRect& thumb : m_thumbs)
        thumb = color_control_invalid_row();
    color_control_buttons(frame, m_accept_swatch, &m_names_button, &m_space_button);
    // DirectDraw compares this with the current frame to notice a move or resize.
    m_laid_out_frame = frame;
}

void QxDDColorControl::draw_swatch(BBitmap* target, BRect swatch, QxColor color, BRect update)
{
    BRect clip = update & swatch;
    if (!clip.IsValid())
        return;
    // The checkerboard starts at the swatch's corner whatever part is drawn.
    BBitmap pattern(BRect(0, 0, swatch.Width(), swatch.Height()), B_RGB32);
    QxBitmapView::RenderAlphaPattern(&pattern, pattern.Bounds(), color, color.alpha, color.alpha, 8,
                                     true);
    QxBitmapView::OverlayBitmap(target, clip, &pattern, swatch.LeftTop(), BPoint(0, 0), B_OP_COPY);
    // The bevel shifts the pixels already drawn: bottom and right get 50 darker, top and left 50
    // lighter, so 200 becomes 150 or 250. The four strips share no corner pixel, as a corner
    // covered twice would be shifted twice.
    fill(target, BRect(swatch.left, swatch.bottom, swatch.right, swatch.bottom), clip, kBevel,
         B_OP_SUBTRACT);
    fill(target, BRect(swatch.right, swatch.top, swatch.right, swatch.bottom - 1), clip, kBevel,
         B_OP_SUBTRACT);
    fill(target, BRect(swatch.left, swatch.top, swatch.left, swatch.bottom - 1), clip, kBevel,
         B_OP_ADD);
    fill(target, BRect(swatch.left + 1, swatch.top, swatch.right - 1, swatch.top), clip, kBevel,
         B_OP_ADD);
}

void QxDDColorControl::DirectDraw(BRect update, BBitmap* target)
{
    // The flag starts out true, so the first call makes the text drawers that are used below
    // without a null check.
    if (m_needs_layout || Frame() != m_laid_out_frame)
        lay_out();
    // With no bitmap the call only brings the geometry up to date.
    if (target == nullptr) {
        m_needs_layout = false;
        return;
    }

    if (m_label_string != nullptr)
        m_label_string->DirectDraw(update, target);
    m_current_string->DirectDraw(update, target);
    draw_swatch(target, m_color_swatch, m_color, update);
    draw_swatch(target, m_accept_swatch, m_temp_color, update);
    (ShowsLightAccept() ? m_accept_string_light : m_accept_string_dark)->DirectDraw(update, target);

    // Draws a triangle pointing down in seven lines, one pixel shorter at both ends each time: a
    // button from 10 to 22 gives 10-22, 11-21 and so on to the single pixel 16.
    for (BRect button : {m_names_button, m_space_button}) {
        // With no models to offer, the model button is not drawn, and MouseDown ignores presses on
        // it.
        if (button == m_space_button && m_allowed_color_spaces == 0)
            continue;
        for (int32 k = 0; k <= 6; k++)
            fill(target, BRect(button.left + k, button.top + k, button.right - k, button.top + k),
                 update, kBlack);
    }

    // Makes the number images that the rows below lay over their thumbs.
    RenderSliderValues();
    // Excluding the opposite model, here and for the HSV rows, lets the combined model pass both
    // tests and draw all six rows.
    if (m_color_space != QX_COLOR_SPACE_HSV) {
        RenderRedSlider(target, m_rows[QX_RED_CHANNEL], m_temp_color, update);
        RenderGreenSlider(target, m_rows[QX_GREEN_CHANNEL], m_temp_color, update);
        RenderBlueSlider(target, m_rows[QX_BLUE_CHANNEL], m_temp_color, update);
    }
    if (m_color_space != QX_COLOR_SPACE_RGB) {
        const uint8* hsv = m_temp_hsv;
        RenderHueSlider(target, m_rows[QX_HUE_CHANNEL], hsv[0], hsv[1], hsv[2], update);
        RenderSaturationSlider(target, m_rows[QX_SATURATION_CHANNEL], hsv[0], hsv[1], hsv[2],
                               update);
        RenderValueSlider(target, m_rows[QX_VALUE_CHANNEL], hsv[0], hsv[1], hsv[2], update);
    }
    if (m_show_alpha)
        RenderAlphaSlider(target, m_rows[QX_ALPHA_CHANNEL], m_temp_color, update);
    // Cleared last: RenderSliderValues needs to see the flag to rebuild its images after a layout,
    // which may have changed the row height and so the font size.
    m_needs_layout = false;
}

// Keeps one image of the number per channel and, for red, green and blue, makes it again only
// after a layout or when the byte differs from the last drawn one.
void QxDDColorControl::RenderSliderValues()
{
    BFont font(be_plain_font);
    // Rows of 8 pixels or less get a smaller font so that the digits have a chance to fit.
    if (m_slider_height <= 8)
        font.SetSize(7);
    auto rebuild = [&](int32 channel, uint8 value) {
        // A byte has at most three digits, so 8 characters are enough.
        char text[8];
        snprintf(text, sizeof(text), "%u", (unsigned)value);
        delete m_value_images[channel];
        m_value_images[channel] = QxBitmapView::RenderString(text, nullptr, &font, QXCOLOR_BLACK);
    };
    if (m_color_space != QX_COLOR_SPACE_HSV) {
        if (m_needs_layout || m_temp_color.red != m_last_drawn_color.red)
            rebuild(QX_RED_CHANNEL, m_temp_color.red);
        if (m_needs_layout || m_temp_color.green != m_last_drawn_color.green)
            rebuild(QX_GREEN_CHANNEL, m_temp_color.green);
        if (m_needs_layout || m_temp_color.blue != m_last_drawn_color.blue)
            rebuild(QX_BLUE_CHANNEL, m_temp_color.blue);
    }
    if (m_color_space != QX_COLOR_SPACE_RGB) {
        // The HSV images are made on every draw: m_last_drawn_color records no triple, and a hue
        // can change at saturation 0 while red, green and blue stay the same.
        rebuild(QX_HUE_CHANNEL, m_temp_hsv[0]);
        rebuild(QX_SATURATION_CHANNEL, m_temp_hsv[1]);
        rebuild(QX_VALUE_CHANNEL, m_temp_hsv[2]);
    }
    if (m_temp_color.alpha != m_last_drawn_color.alpha ||
        m_value_images[QX_ALPHA_CHANNEL] == nullptr)
        rebuild(QX_ALPHA_CHANNEL, m_temp_color.alpha);
    // Recorded after the comparisons above, which need the previous colour.
    m_last_drawn_color = m_temp_color;
}
