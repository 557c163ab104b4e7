#include "DragSupport.h"

#include <QByteArray>
#include <QMimeData>

#include <vector>

namespace BPrivate {
namespace {
const char* const kMessageMimeType = "application/x-vnd.tovo-dragged-message";
}

void mark_dropped(BMessage* message, BPoint dropPoint, BPoint offset)
{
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

} // namespace BPrivate
