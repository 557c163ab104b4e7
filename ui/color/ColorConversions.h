#pragma once

#include <SupportDefs.h>

// Conversions between RGB and the HSV and HLS colour models, all on bytes.
// Hue runs from 0 to 255 for a full turn (42.5 per 60 degrees); saturation,
// value, lightness and the RGB channels are bytes 0-255. Every input is
// accepted; the results are computed in double precision and truncated toward
// zero. Pure functions, safe from any thread.
//
// This file depends on nothing but the platform's integer types, so that the
// document handler can compile its own copy of it.

void HSVtoRGB(uint8 h, uint8 s, uint8 v, uint8* r, uint8* g, uint8* b);
void RGBtoHSV(uint8 r, uint8 g, uint8 b, uint8* h, uint8* s, uint8* v);
void RGBtoHLS(uint8 r, uint8 g, uint8 b, uint8* h, uint8* l, uint8* s);
void HLStoRGB(uint8 h, uint8 l, uint8 s, uint8* r, uint8* g, uint8* b);

// One channel of HLStoRGB: the HLS ramp between m1 and m2 at a hue of the
// 0-255 scale (hues up to one turn outside it wrap once), as a byte.
uint8 HLSValue(float m1, float m2, float hue);
