#pragma once

// The pixel routines of the direct-drawing UI on raw 32-bit pixel rows
// (0xAARRGGBB, the fourth byte alpha: 0 transparent, 255 opaque). The static
// operations of QxBitmapView are these routines applied to a bitmap's pixels.
//
// Rectangles are in pixel coordinates of the target; each routine first snaps
// its rectangle outward to whole pixels (floor of left and top, ceil of right
// and bottom), clips it to the target (and to its clip rectangle where it has
// one) and does nothing when nothing is left. No routine allocates or locks;
// two threads may draw into distinct pixels of one buffer. A caller-side
// mistake (an unsupported mode) is reported with show_pixel_alert.

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "color/QxColor.h"
#include "pixels/PixelBuffer.h"

// Address of r's left-top pixel (r truncated to whole pixels, which must lie in
// the buffer) and the pixels to skip from the end of one row of r to the start
// of the next, using the buffer's row stride.
void get_pixel_pointer_and_step(const QxPixelBuffer& target, BRect r, uint32** pointer,
                                int32* step);

// The colour of the pixel at point (floored); QXCOLOR_TRANSPARENT outside.
QxColor pixel_color(const QxPixelBuffer& target, BPoint point);

// Modes B_OP_COPY, B_OP_OVER, B_OP_ADD and B_OP_SUBTRACT; any other shows an
// alert and fills as copy.
//  copy (and over with alpha 255): every pixel := the colour;
//  over, alpha a in 1-254: each colour channel (d x (255 - a) + c x a) >> 8,
//    alpha 255; alpha 0 changes nothing;
//  add / subtract: every channel, alpha included, min(255, d + c) /
//    max(0, d - c); nothing when the colour's alpha is 0.
void fill_rectangle(const QxPixelBuffer& target, BRect r, QxColor color, drawing_mode mode);

// Sets the alpha byte of every pixel of r.
void fill_rectangle_on_alpha_channel(const QxPixelBuffer& target, BRect r, uint8 alpha);

// Composes overlay onto target: overlay pixel (bx, by) lands on
// (position.x + bx - boundsOffset.x, position.y + by - boundsOffset.y), the
// points floored; only r (edges floored) is drawn. Modes B_OP_COPY ("over"
// with alpha accumulation, ScanlineBlend2 mode -2), B_OP_ADD and
// B_OP_SUBTRACT; any other shows an alert and composes as copy. When the
// overlay's memory does not hold the pixels to read, the details go to
// standard output, an alert is shown and nothing is drawn.
void overlay_bitmap(const QxPixelBuffer& target, BRect r, const QxPixelBuffer& overlay,
                    BPoint position, BPoint boundsOffset, drawing_mode mode);

// Draws a pixel image laid at area's left-top, read with its row stride (in
// pixels), over area ∩ clip and never beyond the image. Per pixel with image
// alpha a: 0 leaves the target, 255 copies, otherwise each colour channel
// (d x (255 - a) + s x a) >> 8 and alpha 255 over an opaque target, else
// a + (((255 - a) x target alpha x 257 + 255) >> 16).
void draw_image(const QxPixelBuffer& target, BRect clip, BRect area, const uint32* pixels,
                int32 width, int32 height, int32 stride);
// As draw_image, with the image's columns repeated every width columns from
// area's left (rows no further than the image's height).
void horizontaly_tile_image(const QxPixelBuffer& target, BRect clip, BRect area,
                            const uint32* pixels, int32 width, int32 height, int32 stride);
// As draw_image, with the image's rows repeated every height rows from area's
// top (columns no further than the image's width).
void verticaly_tile_image(const QxPixelBuffer& target, BRect clip, BRect area, const uint32* pixels,
                          int32 width, int32 height, int32 stride);

// In place, row by row from the top and left to right: each pixel := the
// floor of the mean of its 3 x 3 neighbourhood per channel, alpha included;
// neighbours outside r count as the pixel itself, and those above and to the
// left are read already blurred.
void blur_bitmap(const QxPixelBuffer& target, BRect r);

// Drop shadow of a drawer with the given frame, size pixels wide, darkening
// the pixels right of and below the frame (clipped to clip): darkest next to
// the frame, fading over size pixels, starting 1.5 x size in from the frame's
// top-right and bottom-left corners with rounded ends. softness 0 darkens
// every pixel of the area by one level only. Only direction 0 casts.
void cast_shadow(const QxPixelBuffer& target, BRect clip, BRect frame, uint32 size,
                 uint32 direction, float softness);

// Raises the alpha byte of the pixels around centre to at least the coverage
// of an anti-aliased disk of radius (at least 1); colours are untouched.
void stroke_antialiased_disk_on_alpha_channel(const QxPixelBuffer& target, BRect clip,
                                              BPoint centre, float radius);

// The colour fading from leftAlpha to rightAlpha across r over a grey
// checkerboard of 8 x 8 squares (200 and 250), written opaque. Only horizontal
// with pattern size 8 is supported; anything else shows an alert and draws
// nothing.
void render_alpha_pattern(const QxPixelBuffer& target, BRect r, QxColor color, uint8 leftAlpha,
                          uint8 rightAlpha, int32 patternSize, bool horizontal);

// An anti-aliased line about one pixel wide between the two points (truncated
// to whole pixels, both ends drawn).
void stroke_line(const QxPixelBuffer& target, float x1, float y1, float x2, float y2,
                 QxColor color);
