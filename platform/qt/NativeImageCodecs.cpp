#include "NativeImageCodecs.h"

#include <cstring>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace BPrivate {

namespace {

// Images up to this many megabytes of decoded pixels; Qt's own default of
// 256 refuses the larger photographs users open.
constexpr int kAllocationLimitMegabytes = 1536;

// The caller's bytes, not copied; they outlive every reader made on them.
QByteArray wrap(const uint8* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

std::vector<std::string> names_of(const QList<QByteArray>& names)
{
    std::vector<std::string> result;
    for (const QByteArray& name : names)
        result.emplace_back(name.constData(), size_t(name.size()));
    return result;
}

// The image into the rows the caller gives: B_RGB32 words with a fourth
// byte of 255 when the image has no alpha channel, not premultiplied words
// when it has.
status_t copy_out(const QImage& source, const NativePixelsFor& pixelsFor)
{
    bool alpha = source.hasAlphaChannel();
    QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return B_NO_MEMORY;
    size_t bytesPerRow = 0;
    status_t status = B_ERROR;
    uint8* bits = pixelsFor(image.width(), image.height(), alpha, &bytesPerRow, &status);
    if (bits == nullptr)
        return status;
    // Format_RGB32 and Format_ARGB32 are 0xAARRGGBB words. Some readers
    // leave a fourth byte other than 255 in Format_RGB32 (the GIF reader for
    // a colour past the end of the file's table), so it is set here.
    const size_t rowBytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); y++) {
        uint8* row = bits + size_t(y) * bytesPerRow;
        if (alpha) {
            memcpy(row, image.constScanLine(y), rowBytes);
            continue;
        }
        const uint32* in = reinterpret_cast<const uint32*>(image.constScanLine(y));
        uint32* out = reinterpret_cast<uint32*>(row);
        for (int x = 0; x < image.width(); x++)
            out[x] = in[x] | 0xff000000u;
    }
    return B_OK;
}

// The picture as the writer takes it: wrapped when it has alpha, else a
// copy made opaque.
QImage image_of(const NativeImage& picture)
{
    if (picture.alpha)
        return QImage(picture.bits, picture.width, picture.height, qsizetype(picture.bytesPerRow),
                      QImage::Format_ARGB32);
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    for (int y = 0; y < picture.height; y++) {
        const uint32* in =
            reinterpret_cast<const uint32*>(picture.bits + size_t(y) * picture.bytesPerRow);
        uint32* out = reinterpret_cast<uint32*>(image.scanLine(y));
        for (int x = 0; x < picture.width; x++)
            out[x] = in[x] | 0xff000000u;
    }
    return image;
}

} // namespace

void native_image_format_names(std::vector<std::string>* readable,
                               std::vector<std::string>* writable)
{
    *readable = names_of(QImageReader::supportedImageFormats());
    *writable = names_of(QImageWriter::supportedImageFormats());
}

std::string native_image_format_of(const uint8* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(wrap(data, size));
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer).toStdString();
}

bool native_image_readable(const uint8* data, size_t size, const std::string& format)
{
    QBuffer buffer;
    buffer.setData(wrap(data, size));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArray::fromStdString(format));
    reader.setDecideFormatFromContent(false);
    return reader.canRead();
}

status_t native_read_image(const uint8* data, size_t size, const std::string& format,
                           const NativePixelsFor& pixelsFor)
{
    QBuffer buffer;
    buffer.setData(wrap(data, size));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArray::fromStdString(format));
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    QImage image = reader.read();
    if (image.isNull())
        return reader.error() == QImageReader::InvalidDataError ||
                       reader.error() == QImageReader::UnknownError
                   ? B_ILLEGAL_DATA
                   : B_NO_MEMORY;
    return copy_out(image, pixelsFor);
}

status_t native_write_image(const NativeImage& picture, const std::string& format, int32 quality,
                            std::vector<uint8>* file)
{
    QImage image = image_of(picture);
    if (image.isNull())
        return B_NO_MEMORY;

    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QByteArray::fromStdString(format));
    // Lossy formats at a quality that keeps detail unless asked otherwise;
    // the rest at Qt's default (PNG would read a quality as its compression).
    if (format == "jpeg" || format == "webp")
        writer.setQuality(quality >= 1 && quality <= 100 ? quality : 90);
    if (!writer.write(image))
        return writer.error() == QImageWriter::UnsupportedFormatError ? B_NO_TRANSLATOR : B_ERROR;
    file->assign(encoded.constData(), encoded.constData() + encoded.size());
    return B_OK;
}

} // namespace BPrivate
