#pragma once

// Image files through the native image codecs, as bitmaps. Internal to the
// platform library; safe to call from any thread (each call has its own
// readers and writers).

#include <cstddef>
#include <string>
#include <vector>

#include <SupportDefs.h>

class BBitmap;

namespace BPrivate {

// An image format the native codecs know, under one canonical codec name
// ("jpeg" also stands for "jpg" and "jfif", "tiff" for "tif").
struct ImageFormat
{
    std::string codec;
    uint32 type;
    const char* name; // shown to users: "PNG image"
    const char* mime;
    float quality;
    float capability;
    bool readable;
    bool writable;
};

// The formats of the codecs found at run time, readable or writable or
// both, each once, in a fixed order (the common ones first).
std::vector<ImageFormat> image_formats();

// Decodes an image file's bytes, the format decided by the content alone
// (preferred is tried first when given). On success *bitmap is a new B_RGB32
// bitmap (fourth byte 255) or, for images with an alpha channel, B_RGBA32;
// *codec the canonical name of the format. B_NO_TRANSLATOR when no reader
// knows the data, B_ILLEGAL_DATA when one knows it but cannot decode it
// (damaged or truncated), B_NO_MEMORY when it is too large.
status_t decode_image(const uint8* data, size_t size, const std::string& preferred,
                      BBitmap** bitmap, std::string* codec);

// Encodes the bitmap (any colour space SetBits converts from) in the format
// into *data (replaced). B_NOT_ALLOWED when the format cannot hold a picture
// of its size (icons). quality (1..100) is used by the lossy formats; -1
// gives their default, 90.
status_t encode_image(const BBitmap& bitmap, const std::string& codec, std::vector<uint8>* data,
                      int32 quality = -1);

} // namespace BPrivate
