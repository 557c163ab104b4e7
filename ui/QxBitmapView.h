#pragma once

// The host view of the direct-drawing UI: one platform view that holds a whole
// interface of direct drawers, paints them into an off-screen 32-bit bitmap
// and copies what changed to the screen.
//
// FIXME: only the static pixel operations exist so far; the view itself (its
// drawers, layout, compose, mouse and help tracking) joins them in this class.

#include <GraphicsDefs.h>
#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

#include "QxColor.h"

class BBitmap;
class BFont;

class QxBitmapView
{
public:
    // Static pixel operations. They draw into 32-bit bitmaps (B_RGB32 or
    // B_RGBA32, pixels 0xAARRGGBB, the fourth byte alpha) and do nothing on a
    // bitmap of any other colour space, without bits, or null. Each clips to
    // the bitmap (and to its clip rectangle) first; rectangles are snapped
    // outward to whole pixels. None locks the bitmap: the caller owns the
    // pixels while it draws (usually with the host window locked). The
    // arithmetic of each is documented with its raw form in PixelOperations.h.

    // Address of r's left-top pixel (r must lie inside the bitmap) and the
    // pixels to skip from the end of one row of r to the start of the next,
    // using the bitmap's real row stride.
    static void GetPixelPointerAndStep(BBitmap* bitmap, BRect r, uint32** pointer, int32* step);
    // QXCOLOR_TRANSPARENT outside the bitmap.
    static QxColor PixelColor(BBitmap* bitmap, BPoint point);

    static void FillRectangle(BBitmap* bitmap, BRect r, QxColor color, drawing_mode mode);
    static void FillRectangleOnAlphaChannel(BBitmap* bitmap, BRect r, uint8 alpha);
    static void OverlayBitmap(BBitmap* target, BRect destination, BBitmap* overlay, BPoint position,
                              BPoint boundsOffset, drawing_mode mode);
    static void DrawImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels, int32 width,
                          int32 height, int32 stride);
    static void HorizontalyTileImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels,
                                     int32 width, int32 height, int32 stride);
    static void VerticalyTileImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels,
                                   int32 width, int32 height, int32 stride);
    static void BlurBitmap(BBitmap* bitmap, BRect r);
    static void CastShadow(BBitmap* bitmap, BRect clip, BRect frame, uint32 size, uint32 direction,
                           float softness);
    static void StrokeAntialiasedDiskOnAlphaChannel(BBitmap* bitmap, BRect clip, BPoint centre,
                                                    float radius);
    static void RenderAlphaPattern(BBitmap* bitmap, BRect r, QxColor color, uint8 leftAlpha,
                                   uint8 rightAlpha, int32 patternSize, bool horizontal);
    static void StrokeLine(BBitmap* bitmap, float x1, float y1, float x2, float y2, QxColor color);

    // Text split into lines at "\n", drawn with the font (null: the plain
    // system font; its size and rotation apply) in the colour, into a new
    // B_RGB32 bitmap just holding it (with a margin of two pixels), which the
    // caller owns. Glyph pixels have the colour and the glyphs' coverage
    // (times the colour's alpha) as alpha; every other pixel is transparent.
    // An empty or null text gives a transparent bitmap one line high.
    //
    // With runs (a run array flattened by BTextView::FlattenRunArray) a
    // styled text view draws the lines with the runs' fonts and colours, and
    // font and colour are not used; runs that cannot be read are ignored.
    //
    // Any thread may call it: renderings share one scratch bitmap under a
    // lock of their own. Measuring text needs the Qt application's font
    // engine (see BFont).
    static BBitmap* RenderString(const char* text, const void* runs, const BFont* font,
                                 QxColor color);
    // The same text overlaid onto bitmap with its left-top at position, copy
    // mode, only inside clip.
    static void RenderString(BBitmap* bitmap, BRect clip, BPoint position, const char* text,
                             const void* runs, const BFont* font, QxColor color);
};
