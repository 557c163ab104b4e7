#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

// The native half of the image translators: Qt's image plugins reading and
// writing image files held in memory. Formats go by the plugins' names
// ("png", "jpeg"); which name stands for which format is the translators'
// business.
//
// Threads: any thread, any number at once, with or without an application;
// each call has readers and writers of its own.

// The names of the formats the plugins found at run time read and write, as
// the plugins give them (aliases such as "jpg" and "jpeg" both).
void native_image_format_names(std::vector<std::string>* readable,
                               std::vector<std::string>* writable);

// The plugins' guess of the data's format from its content; empty when no
// plugin recognises it.
std::string native_image_format_of(const uint8* data, size_t size);

// Whether the format's reader takes the data (its header) at all.
bool native_image_readable(const uint8* data, size_t size, const std::string& format);

// Where a decoded image goes: called once, with its size and whether it has
// an alpha channel, before any pixel is written; answers the first row and
// *bytesPerRow (at least width * 4), or null with the reason in *status.
using NativePixelsFor = std::function<uint8*(int32 width, int32 height, bool alpha,
                                             size_t* bytesPerRow, status_t* status)>;

// Decodes the data with the format's reader only, turned as its orientation
// tag says, into the rows pixelsFor gives: 0xAARRGGBB words (B_RGBA32's
// memory order on this little-endian machine), alpha not premultiplied, the
// fourth byte 255 for images without alpha. B_ILLEGAL_DATA when the reader
// cannot decode it (damaged, truncated), B_NO_MEMORY when it is too large,
// or pixelsFor's status when that gave no rows.
status_t native_read_image(const uint8* data, size_t size, const std::string& format,
                           const NativePixelsFor& pixelsFor);

// A picture for a writer: rows of 0xAARRGGBB words. Without alpha the fourth
// byte means nothing and the picture is written opaque.
struct NativeImage
{
    const uint8* bits;
    int32 width;
    int32 height;
    size_t bytesPerRow;
    bool alpha;
};

// Encodes the picture in the format into *file (replaced). quality (1..100)
// is used by the lossy formats; -1 gives their default, 90. B_NO_TRANSLATOR
// when no plugin writes the format, B_NO_MEMORY when the picture cannot be
// copied, B_ERROR when the writer fails.
status_t native_write_image(const NativeImage& image, const std::string& format, int32 quality,
                            std::vector<uint8>* file);

} // namespace BPrivate
