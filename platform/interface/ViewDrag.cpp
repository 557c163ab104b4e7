// BView::DragMessage: an in-application drag through Qt's drag and drop.
// The message travels flattened; the window it is dropped on hands it, as
// a dropped message, to the view under the drop point.

#include <View.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <Bitmap.h>
#include <Message.h>

#include "DragSupport.h"

// The dragged picture is only a frame around dragRect, since no bitmap is given. Its corner is
// where the rectangle starts, so the pointer's distance from there becomes the hot spot: a pointer
// at (25, 30) over a rectangle starting at (20, 10) gives (5, 20).
void BView::DragMessage(BMessage* message, BRect dragRect, BHandler*)
{
    if (message == nullptr)
        return;
    // An outline of the dragged rectangle stands for the image.
    int32 width = std::min(std::max(dragRect.IntegerWidth() + 1, int32(1)), int32(512));
    // Edges are inclusive, so a span of 9 makes 10 pixels. The clamp to 1..512 keeps an empty
    // rectangle from giving an empty buffer and a huge one from taking much memory.
    int32 height = std::min(std::max(dragRect.IntegerHeight() + 1, int32(1)), int32(512));
    // Zero pixels are fully transparent; with the alpha flag passed below, the inside of the frame
    // stays clear.
    std::vector<uint32> outline(size_t(width) * height, 0);
    for (int32 x = 0; x < width; x++) {
        outline[x] = 0xff000000;
        outline[size_t(height - 1) * width + x] = 0xff000000;
    }
    for (int32 y = 0; y < height; y++) {
        outline[size_t(y) * width] = 0xff000000;
        outline[size_t(y) * width + width - 1] = 0xff000000;
    }
    BPoint pointer;
    uint32 buttons;
    GetMouse(&pointer, &buttons, false);
    BPrivate::start_message_drag(
        Window(), *message, std::move(outline), width, height, true,
        BPoint(float(int(pointer.x - dragRect.left)), float(int(pointer.y - dragRect.top))));
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo)
{
    DragMessage(message, bitmap, B_OP_COPY, offset, replyTo);
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode, BPoint offset, BHandler*)
{
    std::vector<uint32> pixels;
    int32 width = 0, height = 0;
    bool alpha = false;
    // Other color spaces, or no valid bitmap, leave the picture 0 by 0; the message is dragged all
    // the same.
    if (bitmap != nullptr && bitmap->IsValid() &&
        (bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32)) {
        BRect bounds = bitmap->Bounds();
        width = bounds.IntegerWidth() + 1;
        height = bounds.IntegerHeight() + 1;
        alpha = bitmap->ColorSpace() == B_RGBA32;
        pixels.resize(size_t(width) * height);
        const uint8* row = static_cast<const uint8*>(bitmap->Bits());
        // Rows are copied one by one because BytesPerRow may be larger than width * 4, while the
        // target is packed.
        for (int32 y = 0; y < height; y++, row += bitmap->BytesPerRow())
            memcpy(&pixels[size_t(y) * width], row, size_t(width) * 4);
    }
    // The bitmap belongs to this call and goes even when message is null, so callers must not
    // touch it afterwards.
    delete bitmap;
    if (message != nullptr)
        BPrivate::start_message_drag(Window(), *message, std::move(pixels), width, height, alpha,
                                     BPoint(float(int(offset.x)), float(int(offset.y))));
}
