#include "private/ImageCodecs.h"

#include <cstring>
#include <list>
#include <mutex>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <Bitmap.h>
#include <TranslatorFormats.h>

#include "private/ImageChecks.h"

namespace BPrivate {

namespace {

// Images up to this many megabytes of decoded pixels; Qt's own default of
// 256 refuses the larger photographs users open.
constexpr int kAllocationLimitMegabytes = 1536;

struct KnownFormat
{
    const char* qtName;
    uint32 type;
    const char* name;
    const char* mime;
    float quality;
    float capability;
};

// Order of the writable-format menu: the common formats first.
const KnownFormat kKnownFormats[] = {
    {"png", B_PNG_FORMAT, "PNG image", "image/png", 0.9f, 0.8f},
    {"jpeg", B_JPEG_FORMAT, "JPEG image", "image/jpeg", 0.7f, 0.8f},
    {"bmp", B_BMP_FORMAT, "BMP image", "image/bmp", 0.8f, 0.7f},
    {"tiff", B_TIFF_FORMAT, "TIFF image", "image/tiff", 0.8f, 0.6f},
    {"webp", B_WEBP_FORMAT, "WebP image", "image/webp", 0.8f, 0.6f},
    {"gif", B_GIF_FORMAT, "GIF image", "image/gif", 0.6f, 0.5f},
    {"tga", B_TGA_FORMAT, "TGA image", "image/x-tga", 0.7f, 0.5f},
    {"ppm", B_PPM_FORMAT, "PPM image", "image/x-portable-pixmap", 0.7f, 0.6f},
    {"pgm", 'PGM ', "PGM image", "image/x-portable-graymap", 0.4f, 0.6f},
    {"pbm", 'PBM ', "PBM image", "image/x-portable-bitmap", 0.2f, 0.6f},
    {"xpm", 'XPM ', "XPM image", "image/x-xpixmap", 0.5f, 0.5f},
    {"xbm", 'XBM ', "XBM image", "image/x-xbitmap", 0.2f, 0.5f},
    {"ico", 'ICO ', "Windows icon", "image/vnd.microsoft.icon", 0.5f, 0.4f},
    {"cur", 'CUR ', "Windows cursor", "image/x-win-bitmap", 0.5f, 0.4f},
    {"icns", 'ICNS', "Apple icon", "image/x-icns", 0.5f, 0.4f},
    {"wbmp", 'WBMP', "WBMP image", "image/vnd.wap.wbmp", 0.2f, 0.5f},
    {"mng", 'MNG ', "MNG image", "video/x-mng", 0.6f, 0.4f},
    {"svg", 'SVG ', "SVG image", "image/svg+xml", 0.6f, 0.4f},
    {"jp2", 'JP2 ', "JPEG 2000 image", "image/jp2", 0.8f, 0.5f},
    {"heif", 'HEIF', "HEIF image", "image/heif", 0.8f, 0.5f},
    {"avif", 'AVIF', "AVIF image", "image/avif", 0.8f, 0.5f},
    {"dds", 'DDS ', "DDS image", "image/vnd-ms.dds", 0.5f, 0.4f},
};

QByteArray canonical_name(QByteArray name)
{
    name = name.toLower();
    if (name == "jpg" || name == "jfif")
        return "jpeg";
    if (name == "tif")
        return "tiff";
    if (name == "heic")
        return "heif";
    if (name == "svgz")
        return "svg";
    return name;
}

uint32 type_for_unknown(const QByteArray& name)
{
    char code[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && i < name.size(); i++)
        code[i] = char(toupper(static_cast<unsigned char>(name[i])));
    return uint32(uint8(code[0])) << 24 | uint32(uint8(code[1])) << 16 |
           uint32(uint8(code[2])) << 8 | uint8(code[3]);
}

QList<ImageFormat> build_formats()
{
    QList<QByteArray> readable, writable;
    for (const QByteArray& name : QImageReader::supportedImageFormats())
        if (!readable.contains(canonical_name(name)))
            readable.append(canonical_name(name));
    for (const QByteArray& name : QImageWriter::supportedImageFormats())
        if (!writable.contains(canonical_name(name)))
            writable.append(canonical_name(name));

    QList<ImageFormat> formats;
    QList<QByteArray> seen;
    auto add = [&](const QByteArray& qtName, uint32 type, const char* name, const char* mime,
                   float quality, float capability) {
        bool reads = readable.contains(qtName);
        bool writes = writable.contains(qtName);
        if ((!reads && !writes) || seen.contains(qtName))
            return;
        seen.append(qtName);
        formats.append(ImageFormat{qtName, type, name, mime, quality, capability, reads, writes});
    };
    for (const KnownFormat& known : kKnownFormats)
        add(known.qtName, known.type, known.name, known.mime, known.quality, known.capability);
    // Plugins we do not know by name still serve, under codes of their own.
    // The strings live as long as the process, with the list.
    static std::list<QByteArray> s_strings;
    QList<QByteArray> others = readable;
    for (const QByteArray& name : writable)
        if (!others.contains(name))
            others.append(name);
    for (const QByteArray& name : others) {
        if (seen.contains(name))
            continue;
        const char* label = s_strings.emplace_back(name.toUpper() + " image").constData();
        const char* mime = s_strings.emplace_back("image/x-" + name).constData();
        add(name, type_for_unknown(name), label, mime, 0.5f, 0.4f);
    }
    return formats;
}

// The image as a new 32-bit bitmap: B_RGB32 with a fourth byte of 255 when
// the image has no alpha channel, B_RGBA32 (not premultiplied) when it has.
BBitmap* bitmap_from_image(const QImage& source, status_t* status)
{
    bool alpha = source.hasAlphaChannel();
    QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        *status = B_NO_MEMORY;
        return nullptr;
    }
    BBitmap* bitmap = new BBitmap(BRect(0, 0, float(image.width() - 1), float(image.height() - 1)),
                                  alpha ? B_RGBA32 : B_RGB32);
    if (bitmap->InitCheck() != B_OK) {
        *status = bitmap->InitCheck();
        delete bitmap;
        return nullptr;
    }
    // Format_RGB32 and Format_ARGB32 are 0xAARRGGBB words, the memory order
    // of B_RGBA32 on this little-endian machine.
    uint8* bits = static_cast<uint8*>(bitmap->Bits());
    const size_t rowBytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); y++)
        memcpy(bits + size_t(y) * size_t(bitmap->BytesPerRow()), image.constScanLine(y), rowBytes);
    *status = B_OK;
    return bitmap;
}

status_t try_read(const QByteArray& data, const QByteArray& qtName, BBitmap** bitmap)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtName);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMegabytes);
    if (!reader.canRead())
        return B_NO_TRANSLATOR;
    // Some readers fill a truncated file's missing rows and report success.
    if (!image_data_is_complete(data, qtName))
        return B_ILLEGAL_DATA;
    QImage image = reader.read();
    if (image.isNull())
        return reader.error() == QImageReader::InvalidDataError ||
                       reader.error() == QImageReader::UnknownError
                   ? B_ILLEGAL_DATA
                   : B_NO_MEMORY;
    status_t status;
    *bitmap = bitmap_from_image(image, &status);
    return status;
}

// Icon formats hold only some sizes, and Qt's writers then store a wrong
// size or scale the picture instead of failing.
bool format_holds_size(const QByteArray& qtName, int width, int height)
{
    if (qtName == "ico" || qtName == "cur")
        return width <= 256 && height <= 256;
    if (qtName == "icns") {
        if (width != height)
            return false;
        for (int size : {16, 32, 64, 128, 256, 512, 1024})
            if (width == size)
                return true;
        return false;
    }
    return true;
}

} // namespace

QList<ImageFormat> image_formats()
{
    static QList<ImageFormat> s_formats;
    static std::once_flag s_built;
    std::call_once(s_built, [] { s_formats = build_formats(); });
    return s_formats;
}

status_t decode_image(const QByteArray& data, const QByteArray& preferred, BBitmap** bitmap,
                      QByteArray* qtName)
{
    if (bitmap == nullptr)
        return B_BAD_VALUE;
    *bitmap = nullptr;
    if (data.isEmpty())
        return B_NO_TRANSLATOR;

    // Qt's own guess from the content first; then every reader that claims
    // the data, since the guess can be wrong (a TGA file looks like an icon
    // to it).
    QList<QByteArray> candidates;
    if (!preferred.isEmpty())
        candidates.append(canonical_name(preferred));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray guess = canonical_name(QImageReader::imageFormat(&buffer));
    if (!guess.isEmpty() && !candidates.contains(guess))
        candidates.append(guess);
    for (const ImageFormat& format : image_formats())
        if (format.readable && !candidates.contains(format.qtName))
            candidates.append(format.qtName);

    status_t result = B_NO_TRANSLATOR;
    for (const QByteArray& candidate : candidates) {
        status_t status = try_read(data, candidate, bitmap);
        if (status == B_OK) {
            if (qtName != nullptr)
                *qtName = candidate;
            return B_OK;
        }
        // A reader that knew the data says more than one that did not.
        if (status != B_NO_TRANSLATOR && result == B_NO_TRANSLATOR)
            result = status;
    }
    return result;
}

status_t encode_image(const BBitmap& bitmap, const QByteArray& qtName, QByteArray* data,
                      int32 quality)
{
    if (!bitmap.IsValid() || data == nullptr)
        return B_BAD_VALUE;
    BRect bounds = bitmap.Bounds();
    int width = int(bounds.right) + 1;
    int height = int(bounds.bottom) + 1;
    if (!format_holds_size(qtName, width, height))
        return B_NOT_ALLOWED;

    // The writer gets 0xAARRGGBB words. B_RGB32's fourth byte means
    // nothing, so it is made opaque; other spaces are converted first.
    QImage image;
    if (bitmap.ColorSpace() == B_RGBA32) {
        image = QImage(static_cast<const uchar*>(bitmap.Bits()), width, height,
                       bitmap.BytesPerRow(), QImage::Format_ARGB32);
    } else {
        BBitmap converted(bounds, B_RGB32);
        const BBitmap* source = &bitmap;
        if (bitmap.ColorSpace() != B_RGB32) {
            if (converted.ImportBits(&bitmap) != B_OK)
                return B_BAD_VALUE;
            source = &converted;
        }
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return B_NO_MEMORY;
        const uint8* bits = static_cast<const uint8*>(source->Bits());
        for (int y = 0; y < height; y++) {
            const uint32* in =
                reinterpret_cast<const uint32*>(bits + size_t(y) * size_t(source->BytesPerRow()));
            uint32* out = reinterpret_cast<uint32*>(image.scanLine(y));
            for (int x = 0; x < width; x++)
                out[x] = in[x] | 0xff000000u;
        }
    }
    if (image.isNull())
        return B_NO_MEMORY;

    QBuffer buffer(data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtName);
    // Lossy formats at a quality that keeps detail unless asked otherwise;
    // the rest at Qt's default (PNG would read a quality as its compression).
    if (qtName == "jpeg" || qtName == "webp")
        writer.setQuality(quality >= 1 && quality <= 100 ? quality : 90);
    if (!writer.write(image))
        return writer.error() == QImageWriter::UnsupportedFormatError ? B_NO_TRANSLATOR : B_ERROR;
    return B_OK;
}

} // namespace BPrivate
