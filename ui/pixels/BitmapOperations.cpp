// The static pixel operations of QxBitmapView: the raw routines applied to a
// bitmap's pixels.

#include <Bitmap.h>

#include "host/QxBitmapView.h"
#include "pixels/BitmapPixels.h"
#include "pixels/PixelOperations.h"

// The buffer is a temporary view of the bitmap's own memory, not a copy; the results come back
// through pointer and step.
void QxBitmapView::GetPixelPointerAndStep(BBitmap* bitmap, BRect r, uint32** pointer, int32* step)
{
    get_pixel_pointer_and_step(bitmap_pixels(bitmap), r, pointer, step);
}

QxColor QxBitmapView::PixelColor(BBitmap* bitmap, BPoint point)
{
    return pixel_color(bitmap_pixels(bitmap), point);
}

// A null bitmap or one of an unsupported colour space reaches the routine as an empty buffer, here
// as in the other wrappers, and no error is reported to the caller.
void QxBitmapView::FillRectangle(BBitmap* bitmap, BRect r, QxColor color, drawing_mode mode)
{
    fill_rectangle(bitmap_pixels(bitmap), r, color, mode);
}

// B_RGB32 bitmaps are accepted too, although the system does not treat their fourth byte as alpha.
void QxBitmapView::FillRectangleOnAlphaChannel(BBitmap* bitmap, BRect r, uint8 alpha)
{
    fill_rectangle_on_alpha_channel(bitmap_pixels(bitmap), r, alpha);
}

// Each bitmap is converted on its own, so the two may differ in size and row stride, and either
// one may turn out empty.
void QxBitmapView::OverlayBitmap(BBitmap* target, BRect destination, BBitmap* overlay,
                                 BPoint position, BPoint boundsOffset, drawing_mode mode)
{
    overlay_bitmap(bitmap_pixels(target), destination, bitmap_pixels(overlay), position,
                   boundsOffset, mode);
}

// Only the target passes through bitmap_pixels. The source is a bare pointer, so the caller
// answers for width, height and stride matching its memory.
void QxBitmapView::DrawImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels, int32 width,
                             int32 height, int32 stride)
{
    draw_image(bitmap_pixels(bitmap), clip, area, pixels, width, height, stride);
}

void QxBitmapView::HorizontalyTileImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels,
                                        int32 width, int32 height, int32 stride)
{
    horizontaly_tile_image(bitmap_pixels(bitmap), clip, area, pixels, width, height, stride);
}

void QxBitmapView::VerticalyTileImage(BBitmap* bitmap, BRect clip, BRect area, uint32* pixels,
                                      int32 width, int32 height, int32 stride)
{
    verticaly_tile_image(bitmap_pixels(bitmap), clip, area, pixels, width, height, stride);
}

void QxBitmapView::BlurBitmap(BBitmap* bitmap, BRect r)
{
    blur_bitmap(bitmap_pixels(bitmap), r);
}

// No bitmap other than the target is involved; size, direction and softness are forwarded
// unchecked.
void QxBitmapView::CastShadow(BBitmap* bitmap, BRect clip, BRect frame, uint32 size,
                              uint32 direction, float softness)
{
    cast_shadow(bitmap_pixels(bitmap), clip, frame, size, direction, softness);
}

// The caller need not prepare the coverage tables, as the disk routine does so on first use.
void QxBitmapView::StrokeAntialiasedDiskOnAlphaChannel(BBitmap* bitmap, BRect clip, BPoint centre,
                                                       float radius)
{
    stroke_antialiased_disk_on_alpha_channel(bitmap_pixels(bitmap), clip, centre, radius);
}

void QxBitmapView::RenderAlphaPattern(BBitmap* bitmap, BRect r, QxColor color, uint8 leftAlpha,
                                      uint8 rightAlpha, int32 patternSize, bool horizontal)
{
    render_alpha_pattern(bitmap_pixels(bitmap), r, color, leftAlpha, rightAlpha, patternSize,
                         horizontal);
}

// Takes neither a clip rectangle nor a drawing mode, unlike FillRectangle, which has a mode.
void QxBitmapView::StrokeLine(BBitmap* bitmap, float x1, float y1, float x2, float y2,
                              QxColor color)
{
    stroke_line(bitmap_pixels(bitmap), x1, y1, x2, y2, color);
}
