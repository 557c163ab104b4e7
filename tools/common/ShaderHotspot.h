#pragma once

#include <Rect.h>
#include <SupportDefs.h>

class BBitmap;

// The colour of the shape editors' hot spots: blue 0, green 246, red 152,
// alpha 76, as a 32-bit pixel 0xAARRGGBB.
#define SHAPE_EDITOR_HOTSPOT_COLOUR 0x4C98F600u

// Marks the 3 x 3 pixel square around (trunc(x), trunc(y)) in target, only
// inside clip: the four corners become the per-byte average of the old pixel
// and colour, the other five pixels colour itself. target must be a 32-bit
// bitmap; others are left alone.
void put_hotspot_pixels(BBitmap* target, BRect clip, float x, float y, uint32 colour);

// Turns the vector (*x, *y) by the angle from the unit vector from to the
// unit vector to (cos = to·from, sin = from × to). The turn is brought to
// unit length first, so that vectors of table precision neither grow nor
// shrink what they turn, however many turns a drag makes.
void turn_by(float* x, float* y, float fromX, float fromY, float toX, float toY);
