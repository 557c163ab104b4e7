/*
 * Carries a BMessage through Qt's drag and drop by flattening it into mime data under one private
 * format and unflattening it at the other end. The sending side copies what it needs and posts the
 * work to the Qt thread, where the payload is built and the drag runs.
 */
#include "DragSupport.h"

#include <QByteArray>
#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>

#include <memory>
#include <vector>

#include <Window.h>

#include "NativeWindow.h"
#include "QtBridge.h"
#include "WindowState.h"

namespace BPrivate {
namespace {
const char* const kMessageMimeType = "application/x-vnd.tovo-dragged-message";
}

void mark_dropped(BMessage* message, BPoint dropPoint, BPoint offset)
{
    // AddPoint appends to values already under a name, so without the removal a message dropped
    // before would still give its old point first.
    message->RemoveName("_drop_point_");
    message->RemoveName("_drop_offset_");
    message->AddPoint("_drop_point_", dropPoint);
    message->AddPoint("_drop_offset_", offset);
}

bool has_dragged_message(const QMimeData* data)
{
    return data != nullptr && data->hasFormat(kMessageMimeType);
}

bool take_dragged_message(const QMimeData* data, BMessage* message)
{
    if (!has_dragged_message(data))
        return false;
    QByteArray bytes = data->data(kMessageMimeType);
    return message->Unflatten(bytes.constData(), bytes.size()) == B_OK;
}

QMimeData* make_dragged_message_data(const BMessage& message)
{
    ssize_t size = message.FlattenedSize();
    if (size <= 0)
        return nullptr;
    std::vector<char> buffer(static_cast<size_t>(size));
    if (message.Flatten(buffer.data(), size) != B_OK)
        return nullptr;
    QMimeData* data = new QMimeData;
    data->setData(kMessageMimeType, QByteArray(buffer.data(), int(size)));
    return data;
}

void start_message_drag(BWindow* window, const BMessage& message, std::vector<uint32> pixels,
                        int32 width, int32 height, bool alpha, BPoint hotspot)
{
    if (window == nullptr)
        return;
    // The closure shares ownership of the port, so it may run after the window is gone; native is
    // therefore tested there, not here.
    std::shared_ptr<WindowPort> port = window->State()->port;
    BMessage copy(message);
    QPoint spot(int(hotspot.x), int(hotspot.y));
    qt_post([port, copy, pixels = std::move(pixels), width, height, alpha, spot] {
        if (port->native == nullptr)
            return;
        QMimeData* data = make_dragged_message_data(copy);
        if (data == nullptr)
            return;
        QDrag* drag = new QDrag(port->native);
        drag->setMimeData(data);
        if (!pixels.empty()) {
            // QImage only wraps the pixels, with rows of width * 4 bytes. The pixmap made from it
            // no longer needs them.
            QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 4,
                         alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            drag->setPixmap(QPixmap::fromImage(image));
            drag->setHotSpot(spot);
        }
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    });
}

} // namespace BPrivate
