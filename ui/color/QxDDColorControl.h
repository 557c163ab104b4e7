#pragma once

#include <string>

// The colour picker of the direct-drawing interface. It holds a colour (shown
// in a swatch after its label) and a working colour being mixed (shown in the
// "Accept" swatch after "Current:"), with slider rows for red, green and
// blue, hue, saturation and value (by colour model) and optionally alpha, a
// menu of named colours and a menu of colour models. A press on the colour
// swatch reverts the working colour, one on the accept swatch makes it the
// colour. It sends no messages: its owner reads Color() when it needs it.
//
// A row is pressed or dragged (the thumb's centre follows the pointer); a
// double click on a thumb opens a value editor. While red, green or blue is
// dragged, Shift (or Command) makes a grey, Control keeps the colour's
// ratios and Option the ratios of the distances to white.
//
// The working colour's HSV triple is kept with it: after every change it is
// the HSV of the working colour, except after a hue, saturation or value
// change, where the colour is instead computed from the triple (so a hue
// survives at saturation 0).
//
// Threads: drawing and the setters run on the host window's thread with the
// window locked. MouseDown runs on the press's own thread: it locks the host
// to read and change the colours, and shows the menus and the value editor
// without the lock, waiting for them.

#include <Rect.h>

#include "color/ColorControlModel.h"
#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BBitmap;
class QxDDString;

class QxDDColorControl : public QxDirectDrawer
{
public:
    // label (may be null) is copied. colorSpace 1 (RGB), 2 (HSV) or 4 (both;
    // anything else is taken as 1); allowedColorSpaces the models the model
    // menu offers (0: no model menu). Rows are sliderSpacing apart and at
    // most maxSliderHeight high when that is above 0. Flags 0x48.
    QxDDColorControl(BRect frame, const char* name, const char* label, int32 colorSpace,
                     int32 allowedColorSpaces, bool showAlpha, QxColor color, float sliderSpacing,
                     float maxSliderHeight);
    ~QxDDColorControl() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;

    QxColor Color() const { return m_color; }
    // Sets the colour and the working colour.
    void SetColor(QxColor color);
    QxColor TempColor() const { return m_temp_color; }
    void SetTempColor(QxColor color);
    void SetRGBColor(uint8 red, uint8 green, uint8 blue, uint8 alpha);
    // Each pointer may be null.
    void RGBColor(uint8* red, uint8* green, uint8* blue, uint8* alpha) const;
    void SetHSVColor(uint8 hue, uint8 saturation, uint8 value, uint8 alpha);
    void HSVColor(uint8* hue, uint8* saturation, uint8* value, uint8* alpha) const;

    // The label given at construction (or null), whatever SetLabel showed
    // since.
    const char* Label() const { return m_label; }
    // Shows text as the label and moves the colour swatch beside it; does
    // nothing on a control made without a label.
    void SetLabel(const char* text);
    // The text before the lower swatch (the colour being mixed; "Current:"
    // by default) and the text on it ("Accept"; "" for none). Lays out anew.
    void SetSwatchTexts(const char* working, const char* accept);

    int32 ColorSpace() const { return m_color_space; }
    int32 AllowedColorSpaces() const { return m_allowed_color_spaces; }
    bool ShowsAlpha() const { return m_show_alpha; }

    // Geometry of the last layout (host coordinates), for the owner and
    // tests: rows and thumbs by channel (ColorControlModel.h), invalid
    // until laid out or drawn.
    BRect Row(int32 channel) const { return m_rows[channel]; }
    BRect Thumb(int32 channel) const { return m_thumbs[channel]; }
    BRect ColorSwatch() const { return m_color_swatch; }
    BRect AcceptSwatch() const { return m_accept_swatch; }
    BRect NamesButton() const { return m_names_button; }
    BRect SpaceButton() const { return m_space_button; }
    float SliderHeight() const { return m_slider_height; }
    bool NeedsLayout() const { return m_needs_layout; }
    // Whether the white "Accept" is the one drawn for the working colour.
    bool ShowsLightAccept() const;
    const BBitmap* ValueImage(int32 channel) const { return m_value_images[channel]; }

    void RenderSliderValues();
    void RenderRedSlider(BBitmap* target, BRect row, QxColor color, BRect update);
    void RenderGreenSlider(BBitmap* target, BRect row, QxColor color, BRect update);
    void RenderBlueSlider(BBitmap* target, BRect row, QxColor color, BRect update);
    void RenderAlphaSlider(BBitmap* target, BRect row, QxColor color, BRect update);
    void RenderHueSlider(BBitmap* target, BRect row, uint8 h, uint8 s, uint8 v, BRect update);
    void RenderSaturationSlider(BBitmap* target, BRect row, uint8 h, uint8 s, uint8 v,
                                BRect update);
    void RenderValueSlider(BBitmap* target, BRect row, uint8 h, uint8 s, uint8 v, BRect update);

private:
    void lay_out();
    void recompute_hsv();
    void recompute_rgb();
    uint8 channel_value(int32 channel) const;
    // Stores value in the channel and brings the other model along.
    void store_channel(int32 channel, uint8 value);
    void render_row(BBitmap* target, int32 channel, BRect row, QxColor color, const uint8 hsv[3],
                    BRect update);
    void draw_swatch(BBitmap* target, BRect swatch, QxColor color, BRect update);

    void press_names_button(BRect button);
    void press_space_button(BRect button);
    void edit_channel(int32 channel, BRect thumb);
    void drag_channel(int32 channel, BPoint where, uint32 buttons, bool onThumb);

    char* m_label = nullptr;
    std::string m_working_text = "Current:";
    std::string m_accept_text = "Accept";
    QxDDString* m_label_string = nullptr;
    QxDDString* m_current_string = nullptr;
    float m_slider_height = 0;
    BRect m_rows[QX_CHANNEL_COUNT];
    BRect m_thumbs[QX_CHANNEL_COUNT];
    bool m_show_alpha;
    QxColor m_temp_color;
    QxColor m_color;
    uint8 m_temp_hsv[3] = {};
    int32 m_color_space;
    float m_slider_spacing;
    BBitmap* m_value_images[QX_CHANNEL_COUNT] = {};
    QxColor m_last_drawn_color;
    BRect m_color_swatch;
    BRect m_accept_swatch;
    QxDDString* m_accept_string_dark = nullptr;
    QxDDString* m_accept_string_light = nullptr;
    float m_max_slider_height;
    BRect m_space_button;
    BRect m_names_button;
    int32 m_allowed_color_spaces;
    bool m_needs_layout = true;
    // The frame the layout was made for: a moved control lays out again.
    BRect m_laid_out_frame;
};
