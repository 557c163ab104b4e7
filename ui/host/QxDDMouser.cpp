/*
 * Shows a copy of the system's hand cursor as an ordinary drawer that trails the pointer. The
 * cursor bytes are decoded once, at construction, into a bitmap the drawer owns; after that a
 * pointer report only moves the frame, and the invalidation this causes leads to DirectDraw
 * copying the picture at the new place.
 */
#include "host/QxDDMouser.h"

#include <Application.h>
#include <Bitmap.h>

#include "host/QxBitmapView.h"

namespace {

// The cursor format: size, depth, hot spot y and x, then 32 bytes of bits
// (1 is black) and 32 bytes of mask (1 is opaque), 16 rows of two bytes.
constexpr int32 kBitsOffset = 4;
constexpr int32 kMaskOffset = 36;

bool bit_set(const unsigned char* rows, int32 x, int32 y)
{
    // The leftmost pixel is the highest bit: x = 10, y = 3 reads byte 3 * 2 + 1 = 7 and tests 0x80
    // >> 2 = 0x20.
    unsigned char byte = rows[y * 2 + x / 8];
    return (byte & (0x80 >> (x % 8))) != 0;
}

BBitmap* draw_hand()
{
    BBitmap* picture = new BBitmap(BRect(0, 0, 19, 19), B_RGB32);
    uint32* pixels = static_cast<uint32*>(picture->Bits());
    int32 stride = picture->BytesPerRow() / 4;
    // Everything starts with alpha 0, so pixels outside the mask, and the 4 columns and rows
    // beyond the 16 x 16 cursor, hold a defined value.
    for (int32 y = 0; y < 20; y++)
        for (int32 x = 0; x < 20; x++)
            pixels[y * stride + x] = 0x00FFFFFF;
    const unsigned char* bits = B_HAND_CURSOR + kBitsOffset;
    const unsigned char* mask = B_HAND_CURSOR + kMaskOffset;
    for (int32 y = 0; y < 16; y++) {
        for (int32 x = 0; x < 16; x++) {
            if (!bit_set(mask, x, y))
                continue;
            pixels[y * stride + x] = bit_set(bits, x, y) ? 0xFF000000 : 0xFFFFFFFF;
        }
    }
    return picture;
}

} // namespace

QxDDMouser::QxDDMouser(BRect frame, const char* name)
    : QxDirectDrawer(BRect(frame.left, frame.top, frame.left + 19, frame.top + 19), name,
                     QX_WILL_DRAW | QX_WANTS_GLOBAL_MOUSE_MOVED),
      m_picture(draw_hand())
{
}

QxDDMouser::~QxDDMouser()
{
    delete m_picture;
}

void QxDDMouser::DirectDraw(BRect update, BBitmap* target)
{
    BRect clip = update & Frame();
    if (clip.IsValid())
        QxBitmapView::OverlayBitmap(target, clip, m_picture, Frame().LeftTop(), BPoint(0, 0),
                                    B_OP_COPY);
}

void QxDDMouser::GlobalMouseMoved(BPoint where)
{
    BPoint place = where + BPoint(2, 2);
    if (place == Frame().LeftTop())
        return;
    // SetFrame invalidates the old place and the new one.
    BRect frame = Frame();
    frame.OffsetTo(place);
    SetFrame(frame, true);
}
