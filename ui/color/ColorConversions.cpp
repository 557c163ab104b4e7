/*
 * Each conversion truncates when it writes a byte, so going there and back can lose a step. Both
 * conversions from RGB share one hue calculation, and HLStoRGB samples one ramp at three hues a
 * third of a turn apart. Greys are handled apart, since they have no hue and would make its
 * calculation divide by zero.
 */
#include "color/ColorConversions.h"

namespace {

uint8 to_byte(double unit)
{
    return (uint8)(int32)(unit * 255.0);
}

// Hue of the 0-255 scale from the channels; max > min.
double hue_of(double r, double g, double b, double max, double min)
{
    double d = max - min;
    double x;
    // Ties go to red, then green.
    if (r == max)
        x = (g - b) / d;
    else if (g == max)
        x = (b - r) / d + 2.0;
    else
        x = (r - g) / d + 4.0;
    double h = x * 42.5;
    // Only the red case goes below 0, for hues between magenta and red: (255, 0, 128) gives about
    // -21.3, which becomes 233 as a byte.
    if (h < 0.0)
        h += 255.0;
    else if (h > 255.0)
        h -= 255.0;
    return h;
}

} // namespace

void HSVtoRGB(uint8 h, uint8 s, uint8 v, uint8* r, uint8* g, uint8* b)
{
    if (s == 0) {
        *r = *g = *b = v;
        return;
    }
    double saturation = s / 255.0;
    double value = v / 255.0;
    // The whole part picks the sixth of the turn and f is the position within it. 255 gives
    // exactly 6 with f = 0, so t equals p and the result is the same as for hue 0.
    double h6 = h * 6.0 / 255.0;
    int32 i = (int32)h6;
    double f = h6 - i;
    double p = value * (1.0 - saturation);
    double q = value * (1.0 - saturation * f);
    double t = value * (1.0 - saturation * (1.0 - f));
    double red, green, blue;
    switch (i) {
    case 0:
    case 6: // only for h = 255
        red = value, green = t, blue = p;
        break;
    case 1:
        red = q, green = value, blue = p;
        break;
    case 2:
        red = p, green = value, blue = t;
        break;
    case 3:
        red = p, green = q, blue = value;
        break;
    case 4:
        red = t, green = p, blue = value;
        break;
    default:
        red = value, green = p, blue = q;
        break;
    }
    *r = to_byte(red);
    *g = to_byte(green);
    *b = to_byte(blue);
}

void RGBtoHSV(uint8 r, uint8 g, uint8 b, uint8* h, uint8* s, uint8* v)
{
    uint8 max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    uint8 min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    *v = max;
    *s = max == 0 ? 0 : (uint8)(int32)((max - min) * 255.0 / max);
    *h = max == min ? 0 : (uint8)(int32)hue_of(r, g, b, max, min);
}

void RGBtoHLS(uint8 r, uint8 g, uint8 b, uint8* h, uint8* l, uint8* s)
{
    uint8 max = r > g ? (r > b ? r : b) : (g > b ? g : b);
    uint8 min = r < g ? (r < b ? r : b) : (g < b ? g : b);
    double lightness = (max + min) * 0.5;
    *l = (uint8)(int32)lightness;
    if (max == min) {
        *h = 0;
        *s = 0;
        return;
    }
    double d = max - min;
    // 511 - max - min is at least 1 here, as max > min.
    double saturation = lightness < 128.0 ? d * 255.0 / (max + min) : d * 255.0 / (511 - max - min);
    *s = (uint8)(int32)saturation;
    *h = (uint8)(int32)hue_of(r, g, b, max, min);
}

void HLStoRGB(uint8 h, uint8 l, uint8 s, uint8* r, uint8* g, uint8* b)
{
    if (s == 0) {
        *r = *g = *b = l;
        return;
    }
    // m2 is the level of the highest channel and m1 of the lowest, placed evenly around l / 255.
    double m2 = l < 128 ? l * (s + 255.0) / 65025.0 : (l + s - l * s / 255.0) / 255.0;
    double m1 = l / 127.5 - m2;
    *r = HLSValue((float)m1, (float)m2, h + 85.0f);
    *g = HLSValue((float)m1, (float)m2, h);
    *b = HLSValue((float)m1, (float)m2, h - 85.0f);
}

uint8 HLSValue(float m1, float m2, float hue)
{
    double x;
    if (hue > 255.0f)
        hue -= 255.0f;
    else if (hue < 0.0f)
        hue += 255.0f;
    // The ramp climbs for a sixth of the turn, stays at m2 for two, falls for one and stays at m1
    // for the last two.
    if (hue < 42.5f)
        x = m1 + ((double)m2 - (double)m1) * hue / 42.5;
    else if (hue < 127.5f)
        x = m2;
    else if (hue < 170.0f)
        x = m1 + ((double)m2 - (double)m1) * (170.0 - hue) / 42.5;
    else
        x = m1;
    // Only the low eight bits are kept.
    return (uint8)(int32)(x * 255.0);
}
