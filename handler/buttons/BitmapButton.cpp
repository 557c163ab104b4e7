/*
 * Shows a two-state button from images prepared in advance. The constructor makes an on and an off
 * copy of the given bitmap, each with its own coloured bevel, and drawing picks one by the
 * control's value. A press flips the value, which requests a redraw, and then sends the control's
 * message. The button owns both copies and frees them in its destructor.
 */
#include "buttons/BitmapButton.h"

#include <cstring>

#include <Bitmap.h>

namespace {

// The bevel: an outer ring in the first colour, then the inner ring's top
// and left side in the second and its bottom and right side in the third.
struct Bevel
{
    uint32 outer, upperLeft, lowerRight;
};

const Bevel kOnBevel = {0xFF008C00u, 0xFF00E600u, 0xFF00A000u};
const Bevel kOffBevel = {0xFF0000FFu, 0xFF00008Cu, 0xFF0000A0u};

BBitmap* bevelled_copy(const BBitmap* bitmap, const Bevel& bevel)
{
    // Without a bitmap the image is one pixel in size, because a BRect includes both of its edges.
    BRect bounds = bitmap != nullptr ? bitmap->Bounds().OffsetToCopy(0, 0) : BRect(0, 0, 0, 0);
    BBitmap* image = new BBitmap(bounds, B_RGB32);
    const int32 width = bounds.IntegerWidth() + 1;
    const int32 height = bounds.IntegerHeight() + 1;
    const int32 stride = image->BytesPerRow() / 4;
    uint32* bits = (uint32*)image->Bits();
    std::memset(bits, 0, (size_t)image->BitsLength());
    if (bitmap != nullptr &&
        (bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32)) {
        for (int32 y = 0; y < height; y++)
            std::memcpy(bits + (size_t)y * stride,
                        (const uint8*)bitmap->Bits() + (size_t)y * bitmap->BytesPerRow(),
                        (size_t)width * 4);
    }
    // The check lets the rings run on tiny images: at width 1 the inner right column would be x =
    // -1 and is dropped.
    auto put = [&](int32 x, int32 y, uint32 color) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            bits[(size_t)y * stride + x] = color;
    };
    for (int32 x = 0; x < width; x++) {
        put(x, 0, bevel.outer);
        put(x, height - 1, bevel.outer);
    }
    for (int32 y = 0; y < height; y++) {
        put(0, y, bevel.outer);
        put(width - 1, y, bevel.outer);
    }
    for (int32 x = 1; x < width - 1; x++) {
        put(x, 1, bevel.upperLeft);
        put(x, height - 2, bevel.lowerRight);
    }
    // Runs after the rows, so the columns win the shared corners: the inner top right gets the
    // lowerRight colour, the inner bottom left the upperLeft one.
    for (int32 y = 1; y < height - 1; y++) {
        put(1, y, bevel.upperLeft);
        put(width - 2, y, bevel.lowerRight);
    }
    return image;
}

} // namespace

BitmapButton::BitmapButton(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
                           const BBitmap* bitmap, BMessage* message)
    : BControl(frame, name, nullptr, message, resizingMode, flags),
      m_on(bevelled_copy(bitmap, kOnBevel)), m_off(bevelled_copy(bitmap, kOffBevel))
{
    SetViewColor(B_TRANSPARENT_COLOR);
}

BitmapButton::~BitmapButton()
{
    delete m_on;
    delete m_off;
}

void BitmapButton::Draw(BRect)
{
    DrawBitmap(Value() != 0 ? m_on : m_off, BPoint(0, 0));
}

void BitmapButton::MouseDown(BPoint)
{
    if (!IsEnabled())
        return;
    // The value changes before Invoke, so whoever receives the message finds the new state.
    SetValue(Value() != 0 ? 0 : 1);
    Invoke();
}

void BitmapButton::SetValue(int32 value)
{
    BControl::SetValue(value);
    Invalidate();
}
