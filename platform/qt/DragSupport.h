#pragma once

#include <vector>

#include <Message.h>
#include <Point.h>

class BWindow;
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

// Starts, on the Qt thread, a drag of a copy of the message from the
// window's native window, showing the image (width x height 32-bit pixels,
// rows packed, with alpha or opaque) with the pointer at hotspot; no image
// when pixels is empty. Returns at once; nothing when window is null.
void start_message_drag(BWindow* window, const BMessage& message, std::vector<uint32> pixels,
                        int32 width, int32 height, bool alpha, BPoint hotspot);
} // namespace BPrivate
