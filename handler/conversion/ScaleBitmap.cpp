/*
 * Resizes 32-bit bitmaps using integer blending. Both ScaleBitmap overloads turn their request
 * into an inclusive right and bottom edge and pass it to scale_to, which allocates the result and
 * then either copies the rows or has VFXMagnify_AtoB resample them. ScaledBounds does the size
 * arithmetic for the percent overload and for LimitScaleToPixels, so a limit is tested against the
 * size the bitmap will really get. The source is only read, and no state is kept between calls.
 */
#include "conversion/ScaleBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Bitmap.h>

namespace {

// (b x f + a x (255 - f)) >> 8 in each byte, two bytes per multiply: every
// lane's sum is at most 255 x 255 < 2^16, so no lane carries into the next.
inline uint32 blend_pixels(uint32 a, uint32 b, uint32 f)
{
    // The weights add up to 255 but the sum is divided by 256: a = 200, b = 100, f = 128 gives
    // (12800 + 25400) >> 8 = 149.
    const uint32 g = 255 - f;
    uint32 low = (((b & 0x00FF00FFu) * f + (a & 0x00FF00FFu) * g) >> 8) & 0x00FF00FFu;
    // These two bytes are moved down before multiplying to leave room for the products. Each
    // product's upper byte then already lies in its final place, so the mask alone replaces the
    // shift used for low.
    uint32 high = ((((b & 0xFF00FF00u) >> 8) * f + ((a & 0xFF00FF00u) >> 8) * g)) & 0xFF00FF00u;
    return low | high;
}

// size must be at least 1, since std::clamp needs its lower bound not above its upper one. The
// fraction is dropped: with size 8, 9.7 becomes 7 and -3 becomes 0.
int32 clamp_corner(float value, int32 size)
{
    float clamped = std::clamp(value, 0.0f, (float)(size - 1));
    return (int32)clamped;
}

bool is_32_bit(BBitmap* bitmap)
{
    return bitmap != nullptr && bitmap->Bits() != nullptr &&
           (bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32);
}

// right and bottom are the last pixel's coordinates, so 0 is a valid request for one column or
// row.
BBitmap* scale_to(BBitmap* source, int32 right, int32 bottom)
{
    if (!is_32_bit(source) || right < 0 || bottom < 0)
        return nullptr;
    BBitmap* result = new BBitmap(BRect(0, 0, right, bottom), B_RGBA32);
    if (result->InitCheck() != B_OK || result->Bits() == nullptr) {
        delete result;
        return nullptr;
    }
    const int32 sourceWidth = source->Bounds().IntegerWidth() + 1;
    const int32 sourceHeight = source->Bounds().IntegerHeight() + 1;
    if (right + 1 == sourceWidth && bottom + 1 == sourceHeight) {
        // The blend's weights (f and 255 - f) would darken every pixel.
        const size_t rowBytes = (size_t)sourceWidth * 4;
        // Rows are copied one at a time because the two bitmaps may have different row lengths in
        // memory.
        for (int32 y = 0; y < sourceHeight; y++)
            std::memcpy((uint8*)result->Bits() + (size_t)y * result->BytesPerRow(),
                        (const uint8*)source->Bits() + (size_t)y * source->BytesPerRow(),
                        rowBytes);
        return result;
    }
    // BytesPerRow is divided by 4 because the scaler counts strides in pixels. The corners span
    // both bitmaps completely.
    VFXMagnify_AtoB((const uint32*)source->Bits(), source->BytesPerRow() / 4, sourceWidth,
                    sourceHeight, (uint32*)result->Bits(), result->BytesPerRow() / 4, right + 1,
                    bottom + 1, Vector2D{0, 0},
                    Vector2D{(float)(sourceWidth - 1), (float)(sourceHeight - 1)}, Vector2D{0, 0},
                    Vector2D{(float)right, (float)bottom});
    return result;
}

} // namespace

BBitmap* ScaleBitmap(BBitmap* source, float percent, int32 /*flag*/)
{
    // Written as a negation so that a NaN percent is refused too.
    if (source == nullptr || !(percent > 0))
        return nullptr;
    BRect scaled = ScaledBounds(source->Bounds(), percent);
    return scale_to(source, (int32)scaled.right, (int32)scaled.bottom);
}

// The distance between the edges is scaled, not the pixel count: bounds 0 to 99 at 50 percent give
// 49.5, cut to 49, which is 50 pixels.
BRect ScaledBounds(BRect bounds, float percent)
{
    return BRect(0, 0, (float)(int32)((bounds.right - bounds.left) * percent / 100),
                 (float)(int32)((bounds.bottom - bounds.top) * percent / 100));
}

// Example: bounds 0 to 99 both ways, percent 200, mostPixels 5000. The guess is about 71.4, which
// gives 71 x 71 = 5041 pixels and so becomes fails; the search then ends just below 70.71, where
// the size is 70 x 70 = 4900.
float LimitScaleToPixels(float percent, BRect bounds, double mostPixels)
{
    auto pixels = [&](float scale) {
        BRect scaled = ScaledBounds(bounds, scale);
        return (scaled.right + 1.0) * (scaled.bottom + 1.0);
    };
    if (!(percent > 0) || pixels(percent) <= mostPixels)
        return percent;
    // The pixel count only grows with the scale: halve the interval between
    // a scale that fits and one that does not until the two are neighbours.
    // sqrt(mostPixels / area) is where the bounds alone reach the limit; the
    // whole pixels of the truncated sizes add a little, so it is only where
    // the search starts.
    const double area = (double)(bounds.right - bounds.left) * (bounds.bottom - bounds.top);
    float fits = 0;
    float fails = percent;
    // The area is 0 when a side is a single pixel. The division is skipped then and the search
    // covers the whole range from 0 to percent.
    if (area > 0) {
        float guess = (float)std::sqrt(mostPixels * 10000 / area);
        if (guess < fails && pixels(guess) <= mostPixels)
            fits = guess;
        else if (guess < fails)
            fails = guess;
    }
    // Each pass keeps fits within the limit and fails beyond it. The loop ends early once no float
    // lies between them.
    for (int32 i = 0; i < 64; i++) {
        float middle = fits + (fails - fits) / 2;
        if (middle <= fits || middle >= fails)
            break;
        if (pixels(middle) <= mostPixels)
            fits = middle;
        else
            fails = middle;
    }
    return fits;
}

BBitmap* ScaleBitmap(BBitmap* source, float width, float height, int32 /*flag*/)
{
    // Zero passes, as it means one pixel; negative values and NaN do not.
    if (!(width >= 0) || !(height >= 0))
        return nullptr;
    return scale_to(source, (int32)width, (int32)height);
}

void VFXMagnify_AtoB(const uint32* source, int32 sourceStride, int32 sourceWidth,
                     int32 sourceHeight, uint32* destination, int32 destinationStride,
                     int32 destinationWidth, int32 destinationHeight, Vector2D sourceLeftTop,
                     Vector2D sourceRightBottom, Vector2D destinationLeftTop,
                     Vector2D destinationRightBottom)
{
    // Must precede the clamping below, which relies on sizes of at least 1.
    if (source == nullptr || destination == nullptr || sourceWidth < 1 || sourceHeight < 1 ||
        destinationWidth < 1 || destinationHeight < 1)
        return;
    const int32 sourceLeft = clamp_corner(sourceLeftTop.x, sourceWidth);
    const int32 sourceTop = clamp_corner(sourceLeftTop.y, sourceHeight);
    const int32 sourceRight = clamp_corner(sourceRightBottom.x, sourceWidth);
    const int32 sourceBottom = clamp_corner(sourceRightBottom.y, sourceHeight);
    const int32 destinationLeft = clamp_corner(destinationLeftTop.x, destinationWidth);
    const int32 destinationTop = clamp_corner(destinationLeftTop.y, destinationHeight);
    const int32 destinationRight = clamp_corner(destinationRightBottom.x, destinationWidth);
    const int32 destinationBottom = clamp_corner(destinationRightBottom.y, destinationHeight);

    const int32 rows = destinationBottom - destinationTop + 1;
    const int32 columns = destinationRight - destinationLeft + 1;
    const int32 sourceSpanWidth = sourceRight - sourceLeft + 1;
    const int32 sourceSpanHeight = sourceBottom - sourceTop + 1;
    // Corners given in reverse order leave an empty span. Returning here also keeps the divisions
    // below from dividing by zero.
    if (rows < 1 || columns < 1 || sourceSpanWidth < 1 || sourceSpanHeight < 1)
        return;

    // Source positions in 24.8 fixed point: the integer part is the pixel,
    // the low byte the weight of its right (lower) neighbour.
    const int32 yStep = (int32)((int64)sourceSpanHeight * 256 / rows);
    // The product is taken in 64 bits so that a wide span cannot overflow. Rounding the step down
    // keeps the last position inside the span: 3 source pixels over 7 output pixels step by 109,
    // and the last one, 6 x 109 = 654, is pixel 2 with weight 142.
    const int32 xStep = (int32)((int64)sourceSpanWidth * 256 / columns);

    uint32* destinationRow = destination + (size_t)destinationTop * destinationStride;
    int32 y = 0;
    for (int32 row = 0; row < rows; row++, y += yStep, destinationRow += destinationStride) {
        const int32 sourceRow = sourceTop + (y >> 8);
        const uint32* rowA = source + (size_t)sourceRow * sourceStride;
        // The test is against the rectangle's bottom, not the image's, so rows below the rectangle
        // never bleed in.
        const uint32* rowB = sourceRow < sourceBottom ? rowA + sourceStride : rowA;
        const uint32 fy = (uint32)(y & 0xFF);

        uint32* out = destinationRow + destinationLeft;
        int32 x = 0;
        // No column is -1, so each output row starts by computing its own blends; those of the
        // previous row used other source rows or another fy.
        int32 lastColumn = -1;
        uint32 left = 0;
        uint32 right = 0;
        for (int32 column = 0; column < columns; column++, x += xStep) {
            const int32 c = x >> 8;
            if (c != lastColumn) {
                // The vertical blends serve every output pixel between the
                // same two source columns.
                const int32 leftColumn = sourceLeft + c;
                const int32 rightColumn = leftColumn < sourceRight ? leftColumn + 1 : leftColumn;
                left = blend_pixels(rowA[leftColumn], rowB[leftColumn], fy);
                right = blend_pixels(rowA[rightColumn], rowB[rightColumn], fy);
                lastColumn = c;
            }
            // This is the second blend of the pixel, so the loss adds up: a flat 255 becomes 254
            // vertically and 253 here. When shrinking, xStep exceeds 256 and source columns
            // between the sampled pairs are skipped, not averaged.
            out[column] = blend_pixels(left, right, (uint32)(x & 0xFF));
        }
    }
}
