#pragma once

#include <Message.h>
#include <Point.h>

class QMimeData;

namespace BPrivate {
// Dropped messages carry their drop point (screen) and the offset of the
// pointer in the dragged image, read by BMessage::WasDropped and DropPoint.
void mark_dropped(BMessage* message, BPoint dropPoint, BPoint offset);

// In-application drags: the message travels as a flattened copy in the
// mime data.
bool has_dragged_message(const QMimeData* data);
bool take_dragged_message(const QMimeData* data, BMessage* message);
QMimeData* make_dragged_message_data(const BMessage& message);
} // namespace BPrivate
