/*
 * Paints the slider rows of the colour control. The public Render methods only choose the channel
 * and the colour values and hand over to render_row, which draws gradient, bevel, thumb and number
 * in that order, each over the one before. It also stores the thumb's rectangle in m_thumbs, which
 * the mouse code uses to tell a press on the thumb from one beside it. The number images must
 * already be in m_value_images.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <Bitmap.h>

#include "color/QxDDColorControl.h"
#include "host/QxBitmapView.h"

namespace {

const QxColor kBevel = {50, 50, 50, 255};

void fill(BBitmap* target, BRect r, BRect clip, QxColor color, drawing_mode mode = B_OP_COPY)
{
    // Keeps drawing inside the area being updated; an empty overlap is invalid and draws nothing.
    r = r & clip;
    if (r.IsValid())
        QxBitmapView::FillRectangle(target, r, color, mode);
}

} // namespace

void QxDDColorControl::RenderRedSlider(BBitmap* target, BRect row, QxColor color, BRect update)
{
    // The RGB and alpha rows take their value from color; the member triple is passed only to fill
    // the shared parameter list.
    render_row(target, QX_RED_CHANNEL, row, color, m_temp_hsv, update);
}

void QxDDColorControl::RenderGreenSlider(BBitmap* target, BRect row, QxColor color, BRect update)
{
    render_row(target, QX_GREEN_CHANNEL, row, color, m_temp_hsv, update);
}

void QxDDColorControl::RenderBlueSlider(BBitmap* target, BRect row, QxColor color, BRect update)
{
    render_row(target, QX_BLUE_CHANNEL, row, color, m_temp_hsv, update);
}

void QxDDColorControl::RenderAlphaSlider(BBitmap* target, BRect row, QxColor color, BRect update)
{
    render_row(target, QX_ALPHA_CHANNEL, row, color, m_temp_hsv, update);
}

void QxDDColorControl::RenderHueSlider(BBitmap* target, BRect row, uint8 h, uint8 s, uint8 v,
                                       BRect update)
{
    // The HSV rows use the triple they are given for value and gradient, while the colour argument
    // is just the working colour.
    const uint8 hsv[3] = {h, s, v};
    render_row(target, QX_HUE_CHANNEL, row, m_temp_color, hsv, update);
}

void QxDDColorControl::RenderSaturationSlider(BBitmap* target, BRect row, uint8 h, uint8 s, uint8 v,
                                              BRect update)
{
    const uint8 hsv[3] = {h, s, v};
    render_row(target, QX_SATURATION_CHANNEL, row, m_temp_color, hsv, update);
}

void QxDDColorControl::RenderValueSlider(BBitmap* target, BRect row, uint8 h, uint8 s, uint8 v,
                                         BRect update)
{
    const uint8 hsv[3] = {h, s, v};
    render_row(target, QX_VALUE_CHANNEL, row, m_temp_color, hsv, update);
}

// One row (L, T)-(R, B): the gradient a column at a time, the groove's bevel,
// the thumb at the channel's value and the value's text on it.
void QxDDColorControl::render_row(BBitmap* target, int32 channel, BRect row, QxColor color,
                                  const uint8 hsv[3], BRect update)
{
    // True before the first layout, when the rows are still invalid; the thumb then stays as it
    // was.
    if (!row.IsValid())
        return;
    float left = row.left, top = row.top, right = row.right, bottom = row.bottom;
    // Columns run from left to right - 1, which is why the bevel's right edge is drawn at right -
    // 1 too.
    int32 width = (int32)(right - left);
    // Channels below alpha are red, green and blue, and those above it index the triple from hue.
    uint8 value = channel == QX_ALPHA_CHANNEL  ? color.alpha
                  : channel < QX_ALPHA_CHANNEL ? (channel == QX_RED_CHANNEL     ? color.red
                                                  : channel == QX_GREEN_CHANNEL ? color.green
                                                                                : color.blue)
                                               : hsv[channel - QX_HUE_CHANNEL];

    if (width > 0) {
        std::vector<uint8> values(width);
        color_control_gradient_values(width, values.data());
        // Only the columns inside the update are drawn: a row starting at 20 with an update from
        // 50 to 60 gives k from 30 to 40. Fractions round outwards, as fill clips the rest. An
        // update beside the row makes first greater than last, and the loop does not run.
        int32 first = std::max<int32>(0, (int32)floorf(update.left - left));
        int32 last = std::min<int32>(width - 1, (int32)ceilf(update.right - left));
        for (int32 k = first; k <= last; k++) {
            float x = left + k;
            if (channel != QX_ALPHA_CHANNEL) {
                fill(target, BRect(x, top, x, bottom), update,
                     color_control_gradient_color(channel, values[k], color, hsv));
                continue;
            }
            // Bands of 8 rows from the top, the checker square by the band's
            // first row; the last band ends at the bottom.
            for (float bandTop = top; bandTop <= bottom; bandTop += 8) {
                // Squares are 8 by 8 and alternate both ways: column 10 is in square 1, so it is
                // odd in the first band and even in the second (1 + 1).
                bool even = ((k >> 3) + ((int32)(bandTop - top) >> 3)) % 2 == 0;
                // A row from 10 to 27 has bands 10-17, 18-25 and 26-27.
                fill(target, BRect(x, bandTop, x, std::min(bottom, bandTop + 7)), update,
                     color_control_alpha_pixel(color, values[k], even));
            }
        }
    }

    // Darker at top and left and lighter at bottom and right, the reverse of the swatches, so the
    // groove looks sunken.
    fill(target, BRect(left, top, right - 1, top), update, kBevel, B_OP_SUBTRACT);
    fill(target, BRect(left, top + 1, left, bottom), update, kBevel, B_OP_SUBTRACT);
    fill(target, BRect(left, bottom, right - 1, bottom), update, kBevel, B_OP_ADD);
    fill(target, BRect(right - 1, top + 1, right - 1, bottom - 1), update, kBevel, B_OP_ADD);

    BRect thumb = color_control_thumb(row, value);
    // Stored even when the update does not touch the thumb, so presses are tested against the
    // current value.
    m_thumbs[channel] = thumb;
    const QxSliderColors& colors = color_control_slider_colors(channel);
    // The order of the edges decides the corners: the dark right and bottom are drawn last and win
    // where they meet the light ones. The face then fills what lies inside the one-pixel border.
    fill(target, BRect(thumb.left, thumb.top, thumb.right, thumb.top), update, colors.light);
    fill(target, BRect(thumb.left, thumb.top, thumb.left, thumb.bottom), update, colors.light);
    fill(target, BRect(thumb.right, thumb.top, thumb.right, thumb.bottom), update, colors.dark);
    fill(target, BRect(thumb.left, thumb.bottom, thumb.right, thumb.bottom), update, colors.dark);
    fill(target, thumb.InsetByCopy(1, 1), update, colors.face);

    // Without an image the row is complete except for its number.
    BBitmap* image = m_value_images[channel];
    if (image == nullptr)
        return;
    BRect bounds = image->Bounds();
    // Centres the number in a width of 22 from the thumb's left and in the row's height. Adding
    // 0.5 before floorf rounds to a whole pixel: a thumb at 40 with bounds 15 wide gives 40 + 3.5
    // + 0.5, so 44.
    BPoint where(floorf(thumb.left + (22 - bounds.Width()) * 0.5f + 0.5f),
                 floorf(top + ((bottom - top) - bounds.Height()) * 0.5f + 0.5f));
    // Kept to its row, so that a text taller than a thin row cannot spill
    // onto its neighbours.
    QxBitmapView::OverlayBitmap(target, update & row, image, where, BPoint(0, 0), B_OP_COPY);
}
