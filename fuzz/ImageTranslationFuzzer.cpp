// Translates arbitrary bytes as an image file. The roster either reads them
// into a bitmap or refuses them with one of its reasons, writing nothing;
// what Identify says agrees with what Translate does. A picture that reads
// is a 32-bit bitmap (opaque unless it has alpha), and a small one is
// written again as PNG and must read back with exactly its pixels. Bytes in
// the bitmap interchange format come back as the bitmap they describe, in
// any colour space; writing that as PNG either succeeds whole or writes
// nothing.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <MallocIO.h>
#include <MemoryIO.h>
#include <TranslatorRoster.h>

namespace {

// Bigger pictures are only read: writing and reading them again would slow
// the run down without reaching other code.
constexpr int64_t kMaxRewrittenPixels = 1 << 16;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "ImageTranslationFuzzer: %s\n", what);
    std::abort();
}

bool is_reason(status_t status)
{
    return status == B_NO_TRANSLATOR || status == B_ILLEGAL_DATA || status == B_NO_MEMORY;
}

std::unique_ptr<BBitmap> read(BPositionIO* file, status_t* status)
{
    BBitmapStream stream;
    *status = BTranslatorRoster::Default()->Translate(file, nullptr, nullptr, &stream,
                                                      B_TRANSLATOR_BITMAP);
    if (*status != B_OK) {
        if (stream.Size() != 0)
            fail("a refused file left data in the stream");
        return nullptr;
    }
    BBitmap* bitmap = nullptr;
    if (stream.DetachBitmap(&bitmap) != B_OK || bitmap == nullptr)
        fail("a file that read gave no bitmap");
    return std::unique_ptr<BBitmap>(bitmap);
}

void check_picture(const BBitmap& bitmap)
{
    if (!bitmap.IsValid())
        fail("the bitmap is not valid");
    color_space space = bitmap.ColorSpace();
    if (space != B_RGB32 && space != B_RGBA32)
        fail("the bitmap is not 32-bit");
    BRect bounds = bitmap.Bounds();
    int32 width = int32(bounds.right) + 1;
    int32 height = int32(bounds.bottom) + 1;
    if (space == B_RGB32)
        for (int32 y = 0; y < height; y++) {
            const uint8* row =
                static_cast<const uint8*>(bitmap.Bits()) + size_t(y) * size_t(bitmap.BytesPerRow());
            for (int32 x = 0; x < width; x++)
                if (row[size_t(x) * 4 + 3] != 255)
                    fail("a picture without alpha is not opaque");
        }
}

// The bitmap written as PNG: false (nothing written) when the roster
// refuses, which only an interchange bitmap of an odd colour space may give.
bool write_png(const BBitmap& bitmap, BMallocIO* png)
{
    BBitmapStream stream(new BBitmap(&bitmap));
    status_t status =
        BTranslatorRoster::Default()->Translate(&stream, nullptr, nullptr, png, B_PNG_FORMAT);
    if (status != B_OK && png->BufferLength() != 0)
        fail("a refused PNG left data behind");
    png->Seek(0, SEEK_SET);
    return status == B_OK;
}

void check_rewrite(const BBitmap& bitmap)
{
    BRect bounds = bitmap.Bounds();
    int32 width = int32(bounds.right) + 1;
    int32 height = int32(bounds.bottom) + 1;
    if (int64_t(width) * height > kMaxRewrittenPixels)
        return;
    BMallocIO png;
    if (!write_png(bitmap, &png))
        fail("a picture that read cannot be written as PNG");
    status_t status;
    std::unique_ptr<BBitmap> again = read(&png, &status);
    if (again == nullptr)
        fail("the PNG written does not read");
    if (again->Bounds() != bounds || again->ColorSpace() != bitmap.ColorSpace())
        fail("the PNG written reads with another size or colour space");
    for (int32 y = 0; y < height; y++) {
        const uint8* a =
            static_cast<const uint8*>(bitmap.Bits()) + size_t(y) * size_t(bitmap.BytesPerRow());
        const uint8* b =
            static_cast<const uint8*>(again->Bits()) + size_t(y) * size_t(again->BytesPerRow());
        if (std::memcmp(a, b, size_t(width) * 4) != 0)
            fail("the PNG written reads with other pixels");
    }
}

void check_interchange_rewrite(const BBitmap& bitmap)
{
    BRect bounds = bitmap.Bounds();
    if (int64_t(bounds.IntegerWidth() + 1) * (bounds.IntegerHeight() + 1) > kMaxRewrittenPixels)
        return;
    BMallocIO png;
    if (!write_png(bitmap, &png))
        return;
    status_t status;
    std::unique_ptr<BBitmap> again = read(&png, &status);
    if (again == nullptr || again->Bounds() != bounds)
        fail("the PNG written of an interchange bitmap does not read with its size");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMemoryIO identified(data, size);
    translator_info info;
    status_t identifyStatus = BTranslatorRoster::Default()->Identify(&identified, nullptr, &info);
    if (identifyStatus != B_OK && !is_reason(identifyStatus))
        fail("Identify gave an unknown reason");
    if (identified.Position() != 0)
        fail("Identify moved the source");

    BMemoryIO file(data, size);
    status_t status;
    std::unique_ptr<BBitmap> bitmap = read(&file, &status);
    if (status != B_OK && !is_reason(status))
        fail("Translate gave an unknown reason");
    // A 'bits' stream is identified by the translator that can write it,
    // and read only when whole: the two agree there too.
    if ((identifyStatus == B_OK) != (status == B_OK))
        fail("Identify and Translate disagree");
    if (bitmap == nullptr)
        return 0;
    if (info.type == B_TRANSLATOR_BITMAP) {
        check_interchange_rewrite(*bitmap);
        return 0;
    }
    check_picture(*bitmap);
    check_rewrite(*bitmap);
    return 0;
}
