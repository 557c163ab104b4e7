/*
 * Paints the pictograms in code and reads single pixels back, so that tests can compare a rendered
 * picture with known icons. Each painter starts from a cleared square bitmap and sets its pixels
 * through one clipped writer. The TestIcons constructor runs the painters, hands each result to a
 * list that owns it and publishes the plain pointers, which stay valid as long as the TestIcons
 * object lives.
 */
#include "BrushTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const uint32 kInk = 0xFF202020u;
const uint32 kPaper = 0xFFF4EED8u;
const uint32 kFrame = 0xFF806850u;

void put(BBitmap* bitmap, int32 x, int32 y, uint32 pixel)
{
    // Icons are square, so the width limits y as well. Strokes that run past an edge are dropped
    // here, which pencil_icon relies on at both ends of its diagonal.
    int32 size = bitmap->Bounds().IntegerWidth() + 1;
    if (x < 0 || y < 0 || x >= size || y >= size)
        return;
    ((uint32*)((uint8*)bitmap->Bits() + y * bitmap->BytesPerRow()))[x] = pixel;
}

BBitmap* blank(int32 size)
{
    BBitmap* bitmap = new BBitmap(BRect(0, 0, size - 1, size - 1), B_RGB32);
    std::fill((uint32*)bitmap->Bits(), (uint32*)bitmap->Bits() + bitmap->BitsLength() / 4, 0u);
    return bitmap;
}

// A framed card with the profile curve f (1 at the left falling to 0) drawn
// on it, two pixels thick.
BBitmap* curve_icon(int32 size, const std::function<float(float)>& f)
{
    BBitmap* bitmap = blank(size);
    for (int32 y = 1; y < size - 1; y++)
        for (int32 x = 1; x < size - 1; x++)
            put(bitmap, x, y,
                (x == 1 || y == 1 || x == size - 2 || y == size - 2) ? kFrame : kPaper);
    // At size 32 the curve runs from y = 3 (f = 1) to y = 28 (f = 0); its second row reaches 29,
    // still inside the frame line at 30.
    float top = 3, bottom = size - 4.0f;
    for (int32 x = 3; x < size - 3; x++) {
        float t = (x - 3) / (float)(size - 7);
        float y = bottom - f(t) * (bottom - top);
        for (float dy = 0; dy <= 1; dy++)
            put(bitmap, x, (int32)std::lround(y + dy), kInk);
    }
    return bitmap;
}

BBitmap* pencil_icon(int32 size)
{
    BBitmap* bitmap = blank(size);
    float scale = size / 32.0f;
    for (int32 i = 0; i < size; i++)
        for (int32 w = -2; w <= 2; w++) {
            int32 x = i, y = size - 1 - i + w;
            uint32 colour = i < 6 * scale ? kInk : (i < 24 * scale ? 0xFFE0B040u : 0xFFD06060u);
            put(bitmap, x, y, colour);
        }
    return bitmap;
}

BBitmap* hammer_icon(int32 size)
{
    BBitmap* bitmap = blank(size);
    for (int32 y = 4; y < 12; y++)
        for (int32 x = 6; x < size - 6; x++)
            put(bitmap, x, y, 0xFF707078u);
    for (int32 y = 12; y < size - 3; y++)
        for (int32 x = size / 2 - 2; x < size / 2 + 2; x++)
            put(bitmap, x, y, 0xFFA07040u);
    return bitmap;
}

BBitmap* arrow_icon(int32 size, bool left)
{
    BBitmap* bitmap = blank(size);
    int32 middle = size / 2;
    for (int32 x = 4; x < size - 4; x++) {
        // Counts columns from the tip. At size 32 half grows from 0 to 11 over twelve columns,
        // then the shaft keeps 3, which is seven rows.
        int32 from = left ? x - 4 : size - 5 - x;
        int32 half = from < middle - 4 ? from : 3;
        for (int32 y = middle - half; y <= middle + half; y++)
            put(bitmap, x, y, 0xFF3060C0u);
    }
    return bitmap;
}

} // namespace

TestIcons::TestIcons()
{
    // Gives 1 up to t = 0.25, 0.5 at t = 0.5 and 0 from t = 0.75 on.
    auto linear = [](float t) { return std::clamp(1.5f - 2 * t, 0.0f, 1.0f); };
    auto sine = [](float t) {
        return t < 0.25f ? 1.0f
                         : (t > 0.75f ? 0.0f : 0.5f + 0.5f * std::cos((t - 0.25f) * 6.2832f));
    };
    auto exponential = [](float t) { return std::exp(-t * t * 8); };
    m_icons.freehand = keep(pencil_icon(16));
    m_icons.linear = keep(curve_icon(16, linear));
    m_icons.sine = keep(curve_icon(16, sine));
    m_icons.exponential = keep(curve_icon(16, exponential));
    m_icons.freehand32 = keep(pencil_icon(32));
    m_icons.linear32 = keep(curve_icon(32, linear));
    m_icons.sine32 = keep(curve_icon(32, sine));
    m_icons.exponential32 = keep(curve_icon(32, exponential));
    m_icons.smooth32 = keep(hammer_icon(32));
    m_icons.load32 = keep(arrow_icon(32, true));
    m_icons.save32 = keep(arrow_icon(32, false));
}

BBitmap* TestIcons::keep(BBitmap* bitmap)
{
    m_bitmaps.emplace_back(bitmap);
    return bitmap;
}

uint32 pixel_at(BBitmap* bitmap, int32 x, int32 y)
{
    // Steps rows in bytes, then indexes 32-bit pixels. Nothing is clipped, so x and y must lie
    // inside the bitmap.
    return ((uint32*)((uint8*)bitmap->Bits() + y * bitmap->BytesPerRow()))[x];
}
