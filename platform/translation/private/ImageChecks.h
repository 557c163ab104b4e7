#pragma once

// Checks of image files that Qt's readers do not make.

#include <QByteArray>

namespace BPrivate {

// False when the data of a format whose reader silently fills missing rows
// (JPEG, uncompressed BMP) or complains on standard error (PNG) ends before
// the image does. Other formats, and
// forms of these that cannot be checked cheaply, count as complete: their
// readers fail on truncation themselves.
bool image_data_is_complete(const QByteArray& data, const QByteArray& qtName);

} // namespace BPrivate
