/*
 * Decodes image data into bitmaps and encodes bitmaps through the native codecs, and lists the
 * formats these offer. The list is built once, by matching a table of known formats against the
 * names the codecs report, and decoding later walks its readable entries as fallback candidates.
 * Each candidate must recognise the data and pass a completeness check before its reader runs.
 * Encoding goes the other way: it checks the size, brings the pixels to 32 bits and calls the
 * writer. Lower-case canonical codec names tie these steps together.
 */
#include "private/ImageCodecs.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <memory>
#include <mutex>

#include <Bitmap.h>
#include <TranslatorFormats.h>

#include "NativeImageCodecs.h"
#include "private/ImageChecks.h"

namespace BPrivate {

namespace {

// A row only describes a format; build_formats() lists it when the codecs report that they read or
// write it. The codec field must be spelled as canonical_name() returns it: a row for "jpg" would
// never match, since that name becomes "jpeg".
struct KnownFormat
{
    const char* codec;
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

// Lower-cases first, so the alias tests need one spelling each: "JPG" becomes "jpg", then "jpeg".
// Other names come back in lower case, and an empty name stays empty, which decode_image() relies
// on.
std::string canonical_name(std::string name)
{
    for (char& c : name)
        c = char(tolower(static_cast<unsigned char>(c)));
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

// Builds a code from the first four characters in upper case, padded with spaces: "qoi" gives 'QOI
// ', or 0x514f4920.
uint32 type_for_unknown(const std::string& name)
{
    char code[4] = {' ', ' ', ' ', ' '};
    for (size_t i = 0; i < 4 && i < name.size(); i++)
        code[i] = char(toupper(static_cast<unsigned char>(name[i])));
    // The cast to uint8 keeps a negative char from spreading its sign over the higher bytes.
    return uint32(uint8(code[0])) << 24 | uint32(uint8(code[1])) << 16 |
           uint32(uint8(code[2])) << 8 | uint8(code[3]);
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The canonical names, each once, in the codecs' order.
std::vector<std::string> canonical_names(const std::vector<std::string>& names)
{
    std::vector<std::string> result;
    for (const std::string& name : names)
        if (!contains(result, canonical_name(name)))
            result.push_back(canonical_name(name));
    return result;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = char(toupper(static_cast<unsigned char>(c)));
    return text;
}

// Known formats come first in table order, then the remaining readable names, then those that can
// only be written. It should run once per process, as each run would add to the static strings
// again.
std::vector<ImageFormat> build_formats()
{
    std::vector<std::string> readable, writable;
    native_image_format_names(&readable, &writable);
    readable = canonical_names(readable);
    writable = canonical_names(writable);

    std::vector<ImageFormat> formats;
    std::vector<std::string> seen;
    auto add = [&](const std::string& codec, uint32 type, const char* name, const char* mime,
                   float quality, float capability) {
        bool reads = contains(readable, codec);
        bool writes = contains(writable, codec);
        // A later table row for the same codec is ignored, so the first one wins.
        if ((!reads && !writes) || contains(seen, codec))
            return;
        seen.push_back(codec);
        formats.push_back(ImageFormat{codec, type, name, mime, quality, capability, reads, writes});
    };
    for (const KnownFormat& known : kKnownFormats)
        add(known.codec, known.type, known.name, known.mime, known.quality, known.capability);
    // Codecs we do not know by name still serve, under codes of their own.
    // The strings live as long as the process, with the list.
    static std::list<std::string> s_strings;
    std::vector<std::string> others = readable;
    for (const std::string& name : writable)
        if (!contains(others, name))
            others.push_back(name);
    for (const std::string& name : others) {
        if (contains(seen, name))
            continue;
        // A list never moves its elements as it grows, so these pointers stay valid. In a vector,
        // growth could move short strings and leave earlier pointers dangling.
        const char* label = s_strings.emplace_back(upper(name) + " image").c_str();
        const char* mime = s_strings.emplace_back("image/x-" + name).c_str();
        add(name, type_for_unknown(name), label, mime, 0.5f, 0.4f);
    }
    return formats;
}

// Sets *bitmap only on success. B_NO_TRANSLATOR tells decode_image() that the codec did not
// recognise the data, while other errors mean it did but could not finish.
status_t try_read(const uint8* data, size_t size, const std::string& codec, BBitmap** bitmap)
{
    if (!native_image_readable(data, size, codec))
        return B_NO_TRANSLATOR;
    // Some readers fill a truncated file's missing rows and report success.
    if (!image_data_is_complete(data, size, codec))
        return B_ILLEGAL_DATA;
    // A B_RGB32 bitmap when the image has no alpha channel, B_RGBA32 (not
    // premultiplied) when it has; its words are the codec's 0xAARRGGBB.
    std::unique_ptr<BBitmap> result;
    // The reader calls this once it knows the size, and writes into the memory returned. BRect
    // edges are inclusive, so a width of 640 gives a right edge of 639. The bitmap stays owned by
    // result, and null with *status set reports a failed allocation.
    auto pixelsFor = [&result](int32 width, int32 height, bool alpha, size_t* bytesPerRow,
                               status_t* status) -> uint8* {
        result = std::make_unique<BBitmap>(BRect(0, 0, float(width - 1), float(height - 1)),
                                           alpha ? B_RGBA32 : B_RGB32);
        *status = result->InitCheck();
        if (*status != B_OK)
            return nullptr;
        *bytesPerRow = size_t(result->BytesPerRow());
        return static_cast<uint8*>(result->Bits());
    };
    status_t status = native_read_image(data, size, codec, pixelsFor);
    // Returning here lets result delete a partly filled bitmap; only a full success releases it to
    // the caller.
    if (status != B_OK)
        return status;
    *bitmap = result.release();
    return B_OK;
}

// Icon formats hold only some sizes, and the codecs' writers then store a
// wrong size or scale the picture instead of failing.
bool format_holds_size(const std::string& codec, int32 width, int32 height)
{
    // Names are compared as given, so the codec must be in canonical form. A 300 by 20 icon is
    // refused here, and for "icns" so is 48 by 48, which is square but not a listed size.
    if (codec == "ico" || codec == "cur")
        return width <= 256 && height <= 256;
    if (codec == "icns") {
        if (width != height)
            return false;
        for (int32 size : {16, 32, 64, 128, 256, 512, 1024})
            if (width == size)
                return true;
        return false;
    }
    return true;
}

} // namespace

std::vector<ImageFormat> image_formats()
{
    static std::vector<ImageFormat> s_formats;
    static std::once_flag s_built;
    // call_once makes simultaneous first callers wait for one build. Callers then get a copy, so
    // they cannot alter the shared list.
    std::call_once(s_built, [] { s_formats = build_formats(); });
    return s_formats;
}

// On success the caller owns *bitmap, and codec, when given, receives the canonical name that
// worked. On failure codec is left untouched.
status_t decode_image(const uint8* data, size_t size, const std::string& preferred,
                      BBitmap** bitmap, std::string* codec)
{
    if (bitmap == nullptr)
        return B_BAD_VALUE;
    *bitmap = nullptr;
    if (size == 0)
        return B_NO_TRANSLATOR;

    // The codecs' own guess from the content first; then every reader that
    // claims the data, since the guess can be wrong (a TGA file looks like
    // an icon to it).
    std::vector<std::string> candidates;
    // The preferred codec is only tried first; when it fails, the others still get their turn.
    if (!preferred.empty())
        candidates.push_back(canonical_name(preferred));
    std::string guess = canonical_name(native_image_format_of(data, size));
    if (!guess.empty() && !contains(candidates, guess))
        candidates.push_back(guess);
    for (const ImageFormat& format : image_formats())
        if (format.readable && !contains(candidates, format.codec))
            candidates.push_back(format.codec);

    // Keeps the first telling error. If a truncated PNG gives B_ILLEGAL_DATA and the other readers
    // answer B_NO_TRANSLATOR, the caller gets B_ILLEGAL_DATA.
    status_t result = B_NO_TRANSLATOR;
    for (const std::string& candidate : candidates) {
        status_t status = try_read(data, size, candidate, bitmap);
        if (status == B_OK) {
            if (codec != nullptr)
                *codec = candidate;
            return B_OK;
        }
        // A reader that knew the data says more than one that did not.
        if (status != B_NO_TRANSLATOR && result == B_NO_TRANSLATOR)
            result = status;
    }
    return result;
}

status_t encode_image(const BBitmap& bitmap, const std::string& codec, std::vector<uint8>* data,
                      int32 quality)
{
    if (!bitmap.IsValid() || data == nullptr)
        return B_BAD_VALUE;
    BRect bounds = bitmap.Bounds();
    // Bounds are inclusive, so a right edge of 639 means 640 pixels. This takes the bitmap to
    // start at 0, 0.
    int32 width = int32(bounds.right) + 1;
    int32 height = int32(bounds.bottom) + 1;
    if (!format_holds_size(codec, width, height))
        return B_NOT_ALLOWED;

    // The writer gets 0xAARRGGBB words: B_RGBA32 and B_RGB32 as they are
    // (B_RGB32's fourth byte means nothing), other spaces converted first.
    std::unique_ptr<BBitmap> converted;
    // Points at either the caller's bitmap or the converted one, which must therefore live until
    // the writer returns.
    const BBitmap* source = &bitmap;
    if (bitmap.ColorSpace() != B_RGBA32 && bitmap.ColorSpace() != B_RGB32) {
        converted = std::make_unique<BBitmap>(bounds, B_RGB32);
        if (converted->ImportBits(&bitmap) != B_OK)
            return B_BAD_VALUE;
        source = converted.get();
    }
    // The image borrows the pixels. Its last field is true only for B_RGBA32, so converted bitmaps
    // are written without alpha.
    NativeImage image{static_cast<const uint8*>(source->Bits()), width, height,
                      size_t(source->BytesPerRow()), source->ColorSpace() == B_RGBA32};
    // The refusals above leave the caller's data as it was; from here on its old content is gone,
    // even if the writer fails.
    data->clear();
    return native_write_image(image, codec, quality, data);
}

} // namespace BPrivate
