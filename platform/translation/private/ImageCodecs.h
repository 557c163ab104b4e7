#pragma once

// Image files through Qt's image readers and writers. Internal to the
// platform library; safe to call from any thread (each call has its own
// readers and writers).

#include <QByteArray>
#include <QList>

#include <SupportDefs.h>

class BBitmap;

namespace BPrivate {

// An image format Qt knows, under one canonical Qt name ("jpeg" also stands
// for "jpg" and "jfif", "tiff" for "tif").
struct ImageFormat
{
    QByteArray qtName;
    uint32 type;
    const char* name; // shown to users: "PNG image"
    const char* mime;
    float quality;
    float capability;
    bool readable;
    bool writable;
};

// The formats of the Qt image plugins found at run time, readable or
// writable or both, each once, in a fixed order (the common ones first).
QList<ImageFormat> image_formats();

// Decodes an image file's bytes, the format decided by the content alone
// (preferred is tried first when given). On success *bitmap is a new B_RGB32
// bitmap (fourth byte 255) or, for images with an alpha channel, B_RGBA32;
// *qtName the canonical name of the format. B_NO_TRANSLATOR when no reader
// knows the data, B_ILLEGAL_DATA when one knows it but cannot decode it
// (damaged or truncated), B_NO_MEMORY when it is too large.
status_t decode_image(const QByteArray& data, const QByteArray& preferred, BBitmap** bitmap,
                      QByteArray* qtName);

// Encodes the bitmap (any colour space SetBits converts from) in the format.
// B_NOT_ALLOWED when the format cannot hold a picture of its size (icons).
// quality (1..100) is used by the lossy formats; -1 gives their default, 90.
status_t encode_image(const BBitmap& bitmap, const QByteArray& qtName, QByteArray* data,
                      int32 quality = -1);

} // namespace BPrivate
