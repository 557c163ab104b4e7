/*
 * Checks the native image reader and writer by running the same bytes through Qt's own classes and
 * comparing pixels. The helpers build a computed picture and encode it with Qt; Rows then plays
 * the caller that supplies memory to the reader, with extra bytes after each row to catch a wrong
 * stride. Two parameterised suites run over the format table, and single tests cover format names,
 * content guessing, refusals, rotation, quality and running without an application. Formats that
 * Qt cannot write in the running installation are skipped, not failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <TranslatorRoster.h>

#include "../../translation/tests/TranslationTestSupport.h"
#include "../NativeImageCodecs.h"

// The native half of the image translators against Qt itself: what it reads
// and writes must be what Qt's own readers and writers make of the same
// bytes, through rows of any stride.

namespace {

using BPrivate::NativeImage;

bool qt_writes(const char* name)
{
    // The answer depends on the image plugins installed, which is why the tests skip on it.
    return QImageWriter::supportedImageFormats().contains(name);
}

bool has(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<uint8> to_bytes(const QByteArray& data)
{
    return std::vector<uint8>(data.begin(), data.end());
}

// A w x h picture of gradients in 0xAARRGGBB words, with a checker of sharp
// edges unless smooth (lossy formats are measured on the smooth one), alpha
// varying over it when withAlpha (not premultiplied), else 255.
QImage make_image(int width, int height, bool withAlpha, bool smooth = false)
{
    QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; y++) {
        uint32* row = reinterpret_cast<uint32*>(image.scanLine(y));
        for (int x = 0; x < width; x++) {
            // The two factors make alpha differ between neighbours and between rows, so swapped or
            // shifted pixels show up.
            uint32 alpha = withAlpha ? uint32((x * 7 + y * 13) % 256) : 255;
            // Red runs from 0 to 255 across the width: at width 33, x = 16 gives 127 and x = 32
            // gives 255. The max() keeps a picture one pixel wide or high from dividing by zero.
            // Unless smooth, blue switches between 40 and 200 in squares of four pixels.
            row[x] = alpha << 24 | uint32(x * 255 / std::max(1, width - 1)) << 16 |
                     uint32(y * 255 / std::max(1, height - 1)) << 8 |
                     (smooth ? uint32((x + y) * 255 / std::max(1, width + height - 2))
                      : (x / 4 + y / 4) % 2 ? 200u
                                            : 40u);
        }
    }
    return image;
}

std::vector<uint8> qt_encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(writer.write(image)) << format;
    return to_bytes(data);
}

// Rows the native reader fills, wider than the picture and marked past its
// right edge, so that a reader that ignores the stride shows.
struct Rows
{
    // At 33 pixels a row is 33 * 4 + 12 = 144 bytes, so a reader that assumes packed rows puts its
    // second row 12 bytes too early.
    static constexpr size_t kSlack = 12;
    static constexpr uint8 kMark = 0xa5;
    std::vector<uint8> bytes;
    // Stay at -1 until the reader asks for rows.
    int32 width = -1, height = -1;
    bool alpha = false;
    size_t bytesPerRow = 0;
    int calls = 0;

    BPrivate::NativePixelsFor target()
    {
        // The function keeps a pointer to this object, so the Rows must outlive the read and stay
        // where it is.
        return [this](int32 w, int32 h, bool a, size_t* perRow, status_t*) -> uint8* {
            calls++;
            width = w;
            height = h;
            alpha = a;
            bytesPerRow = size_t(w) * 4 + kSlack;
            // Every byte starts as the mark, so pixels the reader leaves out are as visible as
            // slack it overwrites.
            bytes.assign(bytesPerRow * size_t(h), kMark);
            *perRow = bytesPerRow;
            return bytes.data();
        };
    }
    uint32 pixel(int x, int y) const
    {
        // Copied out bytewise because a uint8 buffer should not be read through a uint32 pointer.
        uint32 word;
        memcpy(&word, bytes.data() + size_t(y) * bytesPerRow + size_t(x) * 4, 4);
        return word;
    }
    bool slack_untouched() const
    {
        // Says something only after the reader asked for rows: with height still -1 the loop does
        // not run and the answer is true.
        for (int y = 0; y < height; y++)
            for (size_t i = size_t(width) * 4; i < bytesPerRow; i++)
                if (bytes[size_t(y) * bytesPerRow + i] != kMark)
                    return false;
        return true;
    }
};

struct Format
{
    const char* name;
    bool alpha;    // written and read with an alpha channel
    int32 largest; // channel difference allowed (lossy formats)
};

// The tolerance serves the write test alone, which compares with the picture before encoding; the
// read test wants equal pixels for the lossy formats too.
const Format kFormats[] = {
    {"png", false, 0},  {"png", true, 0},    {"bmp", false, 0},   {"ppm", false, 0},
    {"tiff", false, 0}, {"jpeg", false, 12}, {"webp", false, 16},
};

// Found by the test framework through the parameter's namespace, so a failure names the format
// instead of dumping its bytes.
void PrintTo(const Format& format, std::ostream* out)
{
    *out << format.name << (format.alpha ? " with alpha" : "");
}

std::string format_name(const testing::TestParamInfo<Format>& info)
{
    // Test names may hold only letters, digits and underscores and must be unique, so the two png
    // entries become "png" and "pngAlpha".
    return std::string(info.param.name) + (info.param.alpha ? "Alpha" : "");
}

int32 channel_difference(uint32 a, uint32 b, bool withAlpha)
{
    int32 largest = 0;
    // Without alpha the loop stops at bit 24 and the top byte is ignored. The channels are made
    // signed before subtracting, so 0x10 against 0x14 gives 4 and not a wrapped number.
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8)
        largest =
            std::max(largest, std::abs(int32((a >> shift) & 0xff) - int32((b >> shift) & 0xff)));
    return largest;
}

class NativeReadTest : public testing::TestWithParam<Format>
{
};

// A file Qt wrote comes out in the caller's rows as Qt reads it.
TEST_P(NativeReadTest, ReadsWhatQtWrote)
{
    const Format& format = GetParam();
    if (!qt_writes(format.name))
        GTEST_SKIP() << format.name << " is not writable here";
    QImage image = make_image(33, 17, format.alpha);
    std::vector<uint8> file = qt_encoded(image, format.name);
    EXPECT_TRUE(BPrivate::native_image_readable(file.data(), file.size(), format.name));

    // Decoded from the very file the native reader gets, so the loss of jpeg or webp is the same
    // on both sides and pixels can be compared exactly.
    QImage expected = QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())),
        format.name);
    ASSERT_FALSE(expected.isNull());
    // Taken from what Qt found in the file, not from the table, since the reader has to report the
    // same.
    bool alpha = expected.hasAlphaChannel();
    expected = expected.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);

    Rows rows;
    ASSERT_EQ(BPrivate::native_read_image(file.data(), file.size(), format.name, rows.target()),
              B_OK);
    // The rows are to be asked for once, with the final size; a second call would also wipe what
    // was already filled.
    EXPECT_EQ(rows.calls, 1);
    ASSERT_EQ(rows.width, 33);
    ASSERT_EQ(rows.height, 17);
    EXPECT_EQ(rows.alpha, alpha);
    EXPECT_TRUE(rows.slack_untouched());
    for (int y = 0; y < 17; y++)
        for (int x = 0; x < 33; x++) {
            ASSERT_EQ(rows.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            if (!alpha) {
                // Without alpha the fourth byte still has to be 255, so the rows can be used as
                // opaque pixels.
                ASSERT_EQ(rows.pixel(x, y) >> 24, 0xffu);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, NativeReadTest, testing::ValuesIn(kFormats), format_name);

class NativeWriteTest : public testing::TestWithParam<Format>
{
};

// A picture in rows of a wider stride is written as Qt reads it back; the
// fourth byte of a picture without alpha is not written as alpha.
TEST_P(NativeWriteTest, WritesWhatQtReads)
{
    const Format& format = GetParam();
    if (!qt_writes(format.name))
        GTEST_SKIP() << format.name << " is not writable here";
    const int32 width = 33, height = 17;
    const size_t bytesPerRow = size_t(width) * 4 + 20;
    QImage source = make_image(width, height, format.alpha, format.largest > 0);
    // The stride is 33 * 4 + 20 = 152 bytes, and the filler after each row would come out as wrong
    // pixels if the writer ignored it.
    std::vector<uint8> bits(bytesPerRow * size_t(height), 0x5a);
    for (int y = 0; y < height; y++) {
        memcpy(bits.data() + size_t(y) * bytesPerRow, source.constScanLine(y), size_t(width) * 4);
        // Byte 3 of a little-endian pixel is its alpha. At zero, a writer that took it for alpha
        // would produce a transparent picture or a file with an alpha channel.
        if (!format.alpha)
            for (int x = 0; x < width; x++)
                bits[size_t(y) * bytesPerRow + size_t(x) * 4 + 3] = 0;
    }
    std::vector<uint8> file;
    NativeImage image{bits.data(), width, height, bytesPerRow, format.alpha};
    ASSERT_EQ(BPrivate::native_write_image(image, format.name, -1, &file), B_OK);
    ASSERT_FALSE(file.empty());

    QImage read = QImage::fromData(
        QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())),
        format.name);
    ASSERT_FALSE(read.isNull());
    ASSERT_EQ(read.size(), source.size());
    EXPECT_EQ(read.hasAlphaChannel(), format.alpha);
    read = read.convertToFormat(format.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The worst difference over the whole picture is gathered first, so a failure reports one
    // number; for the lossless formats it must be 0.
    int32 largest = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            largest = std::max(
                largest, channel_difference(read.pixel(x, y), source.pixel(x, y), format.alpha));
    EXPECT_LE(largest, format.largest);
}

INSTANTIATE_TEST_SUITE_P(Formats, NativeWriteTest, testing::ValuesIn(kFormats), format_name);

TEST(NativeImageCodecsTest, FormatNamesAreQtsOwn)
{
    std::vector<std::string> readable, writable;
    BPrivate::native_image_format_names(&readable, &writable);
    // Both "jpeg" and "jpg" are expected, so aliases count as names of their own; gif can be read
    // but not written.
    for (const char* name : {"png", "jpeg", "jpg", "bmp", "gif"})
        EXPECT_TRUE(has(readable, name)) << name;
    for (const char* name : {"png", "jpeg", "bmp"})
        EXPECT_TRUE(has(writable, name)) << name;
    EXPECT_FALSE(has(writable, "gif"));
    // With the counts equal to Qt's, a name dropped or listed twice would show.
    EXPECT_EQ(readable.size(), size_t(QImageReader::supportedImageFormats().size()));
    EXPECT_EQ(writable.size(), size_t(QImageWriter::supportedImageFormats().size()));
}

// Every format Qt writes under a name the translators know is offered.
TEST(NativeImageCodecsTest, RosterOffersTheFormatsQtWrites)
{
    std::map<uint32, int> offered;
    for (const translation_format& output : roster_formats(true))
        offered[output.type]++;
    const std::pair<const char*, uint32> known[] = {
        {"png", B_PNG_FORMAT},   {"jpeg", B_JPEG_FORMAT}, {"bmp", B_BMP_FORMAT},
        {"tiff", B_TIFF_FORMAT}, {"webp", B_WEBP_FORMAT}, {"ppm", B_PPM_FORMAT},
        {"ico", 'ICO '},         {"icns", 'ICNS'},
    };
    // Exactly one offer is wanted, so a type offered by two translators fails like a missing one.
    // A type nobody offered counts as 0, because the map creates its entry on lookup.
    for (const auto& [name, type] : known)
        EXPECT_EQ(offered[type], qt_writes(name) ? 1 : 0) << name;
}

TEST(NativeImageCodecsTest, GuessesTheFormatFromTheContent)
{
    std::vector<uint8> png = qt_encoded(make_image(8, 8, false), "png");
    EXPECT_EQ(BPrivate::native_image_format_of(png.data(), png.size()), "png");
    std::vector<uint8> bmp = qt_encoded(make_image(8, 8, false), "bmp");
    EXPECT_EQ(BPrivate::native_image_format_of(bmp.data(), bmp.size()), "bmp");
    // Passed with strlen(), so the closing null byte is not part of the data.
    const char text[] = "This is not a picture.\n";
    EXPECT_EQ(BPrivate::native_image_format_of(reinterpret_cast<const uint8*>(text), strlen(text)),
              "");
}

// Bad data is refused with the reason, before any row is asked for.
TEST(NativeImageCodecsTest, RefusesWhatItCannotRead)
{
    std::vector<uint8> png = qt_encoded(make_image(200, 200, false), "png");
    // Damage starts a third of the way in, past the header, so the size still reads correctly and
    // the failure comes while decoding pixels. XOR with a nonzero value changes each of the 64
    // bytes for certain.
    for (size_t i = png.size() / 3; i < png.size() / 3 + 64; i++)
        png[i] ^= 0x5a;
    Rows rows;
    EXPECT_EQ(BPrivate::native_read_image(png.data(), png.size(), "png", rows.target()),
              B_ILLEGAL_DATA);
    // Zero calls means the picture is decoded before memory is requested, so a caller is not left
    // with half-filled rows. The count is never reset, so the check at the end covers both reads.
    EXPECT_EQ(rows.calls, 0);

    const char text[] = "This is not a picture.\n";
    const uint8* bytes = reinterpret_cast<const uint8*>(text);
    EXPECT_FALSE(BPrivate::native_image_readable(bytes, strlen(text), "png"));
    EXPECT_EQ(BPrivate::native_read_image(bytes, strlen(text), "png", rows.target()),
              B_ILLEGAL_DATA);
    EXPECT_EQ(rows.calls, 0);
}

// The caller's refusal of the rows is what the read answers.
TEST(NativeImageCodecsTest, ReadAnswersTheTargetsRefusal)
{
    std::vector<uint8> png = qt_encoded(make_image(8, 8, false), "png");
    // Differs from the B_ILLEGAL_DATA of an unreadable file, so the result shows that the target's
    // own status came through.
    auto refuse = [](int32, int32, bool, size_t*, status_t* status) -> uint8* {
        *status = B_NO_MEMORY;
        return nullptr;
    };
    EXPECT_EQ(BPrivate::native_read_image(png.data(), png.size(), "png", refuse), B_NO_MEMORY);
}

// Files that say how they are turned are read turned.
TEST(NativeImageCodecsTest, ReadsTurnedAsTheFileSays)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
        GTEST_SKIP() << "no writer that stores a turn here";
    // A quarter turn swaps the sides: 6 by 2 pixels are stored, and 2 by 6 must come out.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(make_image(6, 2, false)));
    std::vector<uint8> file = to_bytes(data);
    Rows rows;
    ASSERT_EQ(BPrivate::native_read_image(file.data(), file.size(), "tiff", rows.target()), B_OK);
    EXPECT_EQ(rows.width, 2);
    EXPECT_EQ(rows.height, 6);
}

TEST(NativeImageCodecsTest, WriterRefusals)
{
    std::vector<uint8> bits(4 * 4 * 4, 0x80);
    NativeImage image{bits.data(), 4, 4, 16, false};
    // Filled beforehand to show that a refused write leaves the caller's vector as it was.
    std::vector<uint8> file = {1, 2, 3};
    EXPECT_EQ(BPrivate::native_write_image(image, "no-such-format", -1, &file), B_NO_TRANSLATOR);
    EXPECT_EQ(file, (std::vector<uint8>{1, 2, 3}));
}

// The quality given reaches the lossy writers; without one they write at
// 90, not at Qt's default.
TEST(NativeImageCodecsTest, LossyWritersTakeTheQuality)
{
    QImage source = make_image(96, 64, false);
    // Only borrows the pixels, so source has to live until the last write.
    NativeImage image{source.constBits(), 96, 64, size_t(source.bytesPerLine()), false};
    std::map<int32, size_t> sizes;
    for (int32 quality : {10, 90, -1}) {
        std::vector<uint8> file;
        ASSERT_EQ(BPrivate::native_write_image(image, "jpeg", quality, &file), B_OK);
        sizes[quality] = file.size();
    }
    // The checker's sharp edges cost many bytes at high quality, which leaves room to demand less
    // than half the size at 10.
    EXPECT_LT(sizes[10] * 2, sizes[90]);
    EXPECT_EQ(sizes[-1], sizes[90]);
}

// Translation needs no Qt application of any kind.
TEST(NativeImageCodecsTest, TranslationWorksWithoutAnyApplication)
{
    // The test means something only while no application exists, and an earlier test in the same
    // process may have created one.
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "an application exists already in this process";
    std::unique_ptr<BBitmap> picture = make_picture(8, 8, B_RGB32);
    BMallocIO file;
    ASSERT_EQ(write_image(*picture, B_BMP_FORMAT, &file), B_OK);
    std::unique_ptr<BBitmap> read;
    ASSERT_EQ(read_image(&file, &read), B_OK);
    // Still null after a write and a read, so neither direction created an application behind the
    // caller's back.
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
