// BView::DragMessage: an in-application drag through Qt's drag and drop.
// The message travels flattened; the window it is dropped on hands it, as
// a dropped message, to the view under the drop point.

#include <View.h>

#include <QDrag>
#include <QImage>
#include <QPixmap>

#include <memory>

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include "DragSupport.h"
#include "NativeWindow.h"
#include "QtBridge.h"
#include "WindowState.h"

using namespace BPrivate;

namespace {

// The drag runs in a function handed to qt_post, so it captures by value what it needs: a copy of
// the message, the picture, and a shared pointer that keeps the port alive.
void start_drag(BWindow* window, const BMessage& message, QImage image, QPoint hotspot)
{
    if (window == nullptr)
        return;
    std::shared_ptr<WindowPort> port = window->State()->port;
    BMessage copy(message);
    qt_post([port, copy, image, hotspot] {
        // The native window may be gone when the posted function runs, so the test belongs here.
        if (port->native == nullptr)
            return;
        QMimeData* data = make_dragged_message_data(copy);
        if (data == nullptr)
            return;
        QDrag* drag = new QDrag(port->native);
        drag->setMimeData(data);
        if (!image.isNull()) {
            // A QPixmap belongs to Qt's GUI thread, so the picture travels as a QImage until this
            // point.
            drag->setPixmap(QPixmap::fromImage(image));
            drag->setHotSpot(hotspot);
        }
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    });
}

} // namespace

void BView::DragMessage(BMessage* message, BRect dragRect, BHandler*)
{
    if (message == nullptr)
        return;
    // An outline of the dragged rectangle stands for the image.
    int width = std::max(dragRect.IntegerWidth() + 1, 1);
    int height = std::max(dragRect.IntegerHeight() + 1, 1);
    // Each side is capped at 512 pixels; a 600 by 40 rectangle gives a 512 by 40 outline.
    QImage image(std::min(width, 512), std::min(height, 512), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 0; x < image.width(); x++) {
        image.setPixel(x, 0, 0xff000000);
        image.setPixel(x, image.height() - 1, 0xff000000);
    }
    for (int y = 0; y < image.height(); y++) {
        image.setPixel(0, y, 0xff000000);
        image.setPixel(image.width() - 1, y, 0xff000000);
    }
    BPoint pointer;
    uint32 buttons;
    GetMouse(&pointer, &buttons, false);
    // The hot spot is the pointer relative to the rectangle: pointer (35, 12) in a rectangle
    // starting at (30, 10) gives (5, 2).
    start_drag(Window(), *message, image,
               QPoint(int(pointer.x - dragRect.left), int(pointer.y - dragRect.top)));
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, BPoint offset, BHandler* replyTo)
{
    DragMessage(message, bitmap, B_OP_COPY, offset, replyTo);
}

void BView::DragMessage(BMessage* message, BBitmap* bitmap, drawing_mode, BPoint offset, BHandler*)
{
    QImage image;
    if (bitmap != nullptr && bitmap->IsValid() &&
        (bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32)) {
        BRect bounds = bitmap->Bounds();
        // This QImage only borrows the bitmap's bits, so copy() must detach it before the bitmap
        // is deleted below.
        image =
            QImage(static_cast<const uchar*>(bitmap->Bits()), bounds.IntegerWidth() + 1,
                   bounds.IntegerHeight() + 1, bitmap->BytesPerRow(),
                   bitmap->ColorSpace() == B_RGBA32 ? QImage::Format_ARGB32 : QImage::Format_RGB32)
                .copy();
    }
    // The bitmap is consumed even when the message is null or its colour space gave no picture.
    delete bitmap;
    if (message != nullptr)
        start_drag(Window(), *message, image, QPoint(int(offset.x), int(offset.y)));
}
