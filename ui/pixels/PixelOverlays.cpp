/*
 * Composes pixel images onto a target in two ways: overlays held in a QxPixelBuffer, combined by
 * drawing mode, and raw pixel arrays, drawn once or repeated along one axis. Both intersect float
 * rectangles first, convert the result to a span inside the target, and derive the first source
 * pixel from the distance between the span and the image's origin. Overlays are also checked
 * against the length of their memory before a source pointer is formed. The per-pixel helpers
 * treat alpha 0 and 255 apart, so that transparent and opaque pixels come out exact.
 */
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "pixels/PackedPixels.h"
#include "pixels/PixelAlerts.h"
#include "pixels/PixelOperations.h"
#include "pixels/ScanLineKernels.h"

namespace {

// offset counts pixels, not bytes, and may be negative: -3 prints an address 12 bytes before the
// overlay's bits, as the unsigned sum wraps round. Standard output is flushed before the alert, so
// the details are out by the time it points to them.
void report_overlay_outside(const char* where, const QxPixelBuffer& overlay, int64 offset, BRect r,
                            BPoint position, BPoint boundsOffset)
{
    // The address is only printed, never formed: it lies outside the memory.
    uintptr_t address = (uintptr_t)overlay.bits + (uintptr_t)(offset * (int64)sizeof(uint32));
    std::printf("QxBitmapView::OverlayBitmap : overlay_ptr points %s the bitmap!!!\n"
                "overlay->Bits()=%p  overlay_ptr=%p   overlay->BitsLength()=%" PRId32 "\nrect=",
                where, (void*)overlay.bits, (void*)address, (int32)(overlay.length * 4));
    r.PrintToStream();
    std::printf("position=");
    position.PrintToStream();
    std::printf("bounds_offset=");
    boundsOffset.PrintToStream();
    std::printf("offset in overlaybitmap=%" PRId32 "\n", (int32)offset);
    std::fflush(stdout);
    char text[160];
    std::snprintf(text, sizeof text,
                  "QxBitmapView::OverlayBitmap : overlay_ptr points %s the bitmap!!!\n"
                  "See the details in the Terminal window.\n",
                  where);
    show_pixel_alert("", text, "Crash");
}

// One pixel of an add or subtract overlay: alpha 0 leaves d, 255 combines the
// colour in full with alpha 255, otherwise the colour weighted by its alpha
// with the overlay's alpha.
template <bool kAdd> inline uint32 combine_overlay_pixel(uint32 d, uint32 s)
{
    uint32 alpha = pixel_alpha(s);
    if (alpha == 0)
        return d;
    // Scaling by 255 would darken an opaque pixel by a level, so it is used as it is. At alpha 128
    // a channel of 200 weighs 100; added to 180 it saturates at 255.
    uint32 weighted = alpha == 255 ? s : scale_bytes(s, alpha);
    uint32 redBlue = kAdd ? add_lanes_saturated(d & kLaneMask, weighted & kLaneMask)
                          : subtract_lanes_saturated(d & kLaneMask, weighted & kLaneMask);
    // Green is cut out alone, which drops the weighted alpha; the result takes the overlay's own
    // alpha instead.
    uint32 green = kAdd ? add_lanes_saturated((d >> 8) & 0xFF, (weighted >> 8) & 0xFF)
                        : subtract_lanes_saturated((d >> 8) & 0xFF, (weighted >> 8) & 0xFF);
    return alpha << 24 | redBlue | green << 8;
}

// One pixel of an image drawn over d.
inline uint32 draw_image_pixel(uint32 d, uint32 s)
{
    uint32 alpha = pixel_alpha(s);
    if (alpha == 0)
        return d;
    if (alpha == 255)
        return s;
    // The blended alpha byte is discarded, since alpha accumulates by a different formula below.
    uint32 colour = blend_bytes(s, d, alpha) & 0x00FFFFFF;
    uint32 targetAlpha = pixel_alpha(d);
    // Multiplying by 257, adding 255 and shifting by 16 divides by 255 without losing a level on
    // exact multiples. Alpha 128 over target alpha 128 gives 128 + 63 = 191, and the sum cannot
    // exceed 255.
    uint32 resultAlpha =
        targetAlpha == 255 ? 255 : alpha + (((255 - alpha) * targetAlpha * 257 + 255) >> 16);
    return resultAlpha << 24 | colour;
}

// The axis along which the image repeats; on the other axis, or on both for kNone, drawing stops
// at the image's edge.
enum class Tiling
{
    kNone,
    kHorizontal,
    kVertical
};

void draw_image_tiled(const QxPixelBuffer& target, BRect clip, BRect area, const uint32* pixels,
                      int32 width, int32 height, int32 stride, Tiling tiling)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
        return;
    BRect drawn;
    if (!intersect_rect(snapped(area), snapped(clip), &drawn))
        return;
    // The origin comes from area, not from the clipped rectangle, so a partial redraw keeps the
    // tiles where a full one puts them.
    double originX = std::floor(area.left);
    double originY = std::floor(area.top);
    // Never beyond the image across the direction it is not repeated in.
    BRect image((float)originX, (float)originY, (float)(originX + width - 1),
                (float)(originY + height - 1));
    if (tiling != Tiling::kHorizontal)
        drawn.right = std::fmin(drawn.right, image.right);
    if (tiling != Tiling::kVertical)
        drawn.bottom = std::fmin(drawn.bottom, image.bottom);
    QxPixelSpan span;
    // Cutting at the image's edge can leave right below left or bottom below top, when the clip
    // lies wholly past the image; snap_to_buffer rejects that.
    if (!snap_to_buffer(drawn, target, &span))
        return;
    // Position in the image of the first drawn pixel. With the origin at 10, a span starting at 35
    // and a tile 10 wide, the offset 25 wraps to column 5.
    int32 firstColumn = (int32)((span.left - originX) > 0 ? span.left - originX : 0);
    int32 firstRow = (int32)((span.top - originY) > 0 ? span.top - originY : 0);
    if (tiling == Tiling::kHorizontal)
        firstColumn %= width;
    if (tiling == Tiling::kVertical)
        firstRow %= height;
    int32 columns = span.Width();
    uint32* row = target.RowAt(span.top) + span.left;
    int32 imageRow = firstRow;
    for (int32 y = span.top; y <= span.bottom; y++, row += target.stride) {
        const uint32* source = pixels + (ptrdiff_t)imageRow * stride;
        if (tiling == Tiling::kHorizontal) {
            int32 column = firstColumn;
            for (int32 x = 0; x < columns; x++) {
                row[x] = draw_image_pixel(row[x], source[column]);
                if (++column == width)
                    column = 0;
            }
        } else {
            source += firstColumn;
            for (int32 x = 0; x < columns; x++)
                row[x] = draw_image_pixel(row[x], source[x]);
        }
        // Without vertical tiling no wrap is needed: the bottom was limited to the image, so the
        // loop ends when its last row has been drawn.
        if (++imageRow == height && tiling == Tiling::kVertical)
            imageRow = 0;
    }
}

} // namespace

void overlay_bitmap(const QxPixelBuffer& target, BRect r, const QxPixelBuffer& overlay,
                    BPoint position, BPoint boundsOffset, drawing_mode mode)
{
    // B_OP_OVER also counts as unsupported here, although copy itself blends by the overlay's
    // alpha.
    if (mode != B_OP_COPY && mode != B_OP_ADD && mode != B_OP_SUBTRACT) {
        show_pixel_alert("", "Invalid drawing mode specified for OverlayBitmap!\n", "OK");
        mode = B_OP_COPY;
    }
    if (target.IsEmpty() || overlay.IsEmpty())
        return;
    // Where the overlay's pixel (0, 0) lands.
    double placeX = std::floor(position.x) - std::floor(boundsOffset.x);
    double placeY = std::floor(position.y) - std::floor(boundsOffset.y);
    // Position 10.7 with boundsOffset 2.2 puts overlay column 0 at target column 10 - 2 = 8.
    BRect placed((float)placeX, (float)placeY, (float)(placeX + overlay.width - 1),
                 (float)(placeY + overlay.height - 1));
    // Every edge floored; the placed overlay and the target have whole edges
    // already, so flooring before intersecting is the same as after.
    BRect floored(std::floor(r.left), std::floor(r.top), std::floor(r.right), std::floor(r.bottom));
    BRect drawn;
    if (!intersect_rect(floored, placed, &drawn) ||
        !intersect_rect(drawn, buffer_bounds(target), &drawn))
        return;
    QxPixelSpan span{(int32)drawn.left, (int32)drawn.top, (int32)drawn.right, (int32)drawn.bottom};
    int64 firstColumn = (int64)(span.left - placeX);
    int64 firstRow = (int64)(span.top - placeY);
    // Indexes of the first and last pixel to read, in 64 bits so the products cannot overflow.
    // With stride 100, start row 2, column 12 and a span 5 wide and 3 high, they are 212 and 416.
    // The other pixels read lie between them, so checking these two against length is enough.
    int64 first = firstRow * overlay.stride + firstColumn;
    int64 last = (firstRow + span.Height() - 1) * overlay.stride + firstColumn + span.Width() - 1;
    if (first < 0) {
        report_overlay_outside("before", overlay, first, drawn, position, boundsOffset);
        return;
    }
    if (last >= (int64)overlay.length) {
        report_overlay_outside("after", overlay, first, drawn, position, boundsOffset);
        return;
    }
    int32 width = span.Width();
    uint32* row = target.RowAt(span.top) + span.left;
    // Formed only after both checks, because merely computing a pointer outside the memory block
    // is undefined.
    const uint32* source = overlay.bits + first;
    for (int32 y = span.top; y <= span.bottom;
         y++, row += target.stride, source += overlay.stride) {
        switch (mode) {
        case B_OP_ADD:
            for (int32 x = 0; x < width; x++)
                row[x] = combine_overlay_pixel<true>(row[x], source[x]);
            break;
        case B_OP_SUBTRACT:
            for (int32 x = 0; x < width; x++)
                row[x] = combine_overlay_pixel<false>(row[x], source[x]);
            break;
        default:
            ScanlineBlend2(row, width, row, source, -2);
            break;
        }
    }
}

void draw_image(const QxPixelBuffer& target, BRect clip, BRect area, const uint32* pixels,
                int32 width, int32 height, int32 stride)
{
    draw_image_tiled(target, clip, area, pixels, width, height, stride, Tiling::kNone);
}

// The last tile is cut at the area's edge: an image 30 wide over 100 columns starts at 0, 30, 60
// and 90, the last showing 10 columns.
void horizontaly_tile_image(const QxPixelBuffer& target, BRect clip, BRect area,
                            const uint32* pixels, int32 width, int32 height, int32 stride)
{
    draw_image_tiled(target, clip, area, pixels, width, height, stride, Tiling::kHorizontal);
}

void verticaly_tile_image(const QxPixelBuffer& target, BRect clip, BRect area, const uint32* pixels,
                          int32 width, int32 height, int32 stride)
{
    draw_image_tiled(target, clip, area, pixels, width, height, stride, Tiling::kVertical);
}
