#pragma once

// Checks of image files that the native readers do not make.

#include <cstddef>
#include <string>

#include <SupportDefs.h>

namespace BPrivate {

// False when the data of a format whose reader silently fills missing rows
// (JPEG, uncompressed BMP) or complains on standard error (PNG) ends before
// the image does. Other formats, and
// forms of these that cannot be checked cheaply, count as complete: their
// readers fail on truncation themselves. codec is the canonical codec name.
bool image_data_is_complete(const uint8* data, size_t size, const std::string& codec);

} // namespace BPrivate
