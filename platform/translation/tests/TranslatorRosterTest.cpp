/*
 * Checks the default translator roster from outside: what it offers, how it identifies data, and
 * whether pictures survive being written and read. Most tests make a picture with the support
 * helpers, write it to memory, read it back and compare pixels. The round trips are driven by a
 * table with a tolerance per format, while writable_formats supplies the formats for the tests
 * that ask the roster what it can write. ASSERT guards the steps whose results later lines
 * dereference, and EXPECT is used where the test can go on.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <cstdlib>
#include <unistd.h>

#include <File.h>
#include <TemporaryFolder.h>
#include <TranslatorRoster.h>

#include "TranslationTestSupport.h"

namespace {

// Turns a type code into its four characters, highest byte first, for failure messages: 'ICO '
// becomes "ICO " with its trailing space.
std::string code_text(uint32 type)
{
    return std::string{char(type >> 24), char(type >> 16), char(type >> 8), char(type)};
}

// The writable image formats, walked as the export menu walks them.
std::map<uint32, translation_format> writable_formats()
{
    // Keyed by type code, so a type offered by two translators fails the expectation here, after
    // which the later entry replaces the earlier one.
    std::map<uint32, translation_format> formats;
    for (const translation_format& output : roster_formats(true))
        if (output.group == B_TRANSLATOR_BITMAP && output.type != B_TRANSLATOR_BITMAP) {
            EXPECT_EQ(formats.count(output.type), 0u) << code_text(output.type);
            formats[output.type] = output;
        }
    return formats;
}

// Asks the roster afresh at each call, so the expectations inside writable_formats and
// roster_formats apply to the calling test too.
bool roster_writes(uint32 type)
{
    return writable_formats().count(type) == 1;
}

TEST(TranslatorRosterTest, WritableFormatsHaveNamesAndTypeCodes)
{
    std::map<uint32, translation_format> formats = writable_formats();
    for (uint32 type : {B_PNG_FORMAT, B_JPEG_FORMAT, B_BMP_FORMAT})
        EXPECT_EQ(formats.count(type), 1u) << code_text(type);
    // (That every other format Qt writes is offered is checked beside the
    // native codecs, in platform/qt/tests.)
    // Qt reads GIF and TGA but cannot write them.
    EXPECT_EQ(formats.count(B_GIF_FORMAT), 0u);

    for (const auto& [type, format] : formats) {
        std::string code = code_text(type);
        for (char c : code)
            EXPECT_TRUE(isupper(static_cast<unsigned char>(c)) ||
                        isdigit(static_cast<unsigned char>(c)) || c == ' ')
                << code;
        EXPECT_GT(strlen(format.name), 0u) << code;
        EXPECT_EQ(strncmp(format.MIME, "image/", 6), 0) << code << " " << format.MIME;
        // A product above 0 rules out a zero in either factor; together with the two upper bounds
        // it holds both ratings to the range above 0 and up to 1.
        EXPECT_GT(format.quality * format.capability, 0) << code;
        EXPECT_LE(format.quality, 1) << code;
        EXPECT_LE(format.capability, 1) << code;
    }
    // operator[] inserts an empty entry for a missing type, so these lookups come after the loop
    // that checks the entries.
    EXPECT_STREQ(formats[B_PNG_FORMAT].name, "PNG image");
    EXPECT_STREQ(formats[B_JPEG_FORMAT].MIME, "image/jpeg");
}

TEST(TranslatorRosterTest, TranslatorInfoAndUnknownIds)
{
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    translator_id* translators = nullptr;
    int32 count = 0;
    ASSERT_EQ(roster->GetAllTranslators(&translators, &count), B_OK);
    // Must stop the test when the roster is empty, since translators[0] is read below.
    ASSERT_GT(count, 0);
    const char* name = nullptr;
    const char* info = nullptr;
    int32 version = 0;
    EXPECT_EQ(roster->GetTranslatorInfo(translators[0], &name, &info, &version), B_OK);
    EXPECT_GT(strlen(name), 0u);
    EXPECT_GT(strlen(info), 0u);
    EXPECT_GT(version, 0);
    const translation_format* formats = nullptr;
    int32 formatCount = 0;
    EXPECT_EQ(roster->GetInputFormats(translators[0], &formats, &formatCount), B_OK);
    EXPECT_GT(formatCount, 0);
    delete[] translators;

    // Ids are taken to run from 1 to count, which makes 0 and count + 1 the nearest values
    // outside. A roster numbering its translators with gaps would need another choice here.
    for (translator_id bad : {translator_id(0), translator_id(count + 1)}) {
        EXPECT_EQ(roster->GetTranslatorInfo(bad, &name, &info, &version), B_NO_TRANSLATOR);
        EXPECT_EQ(roster->GetOutputFormats(bad, &formats, &formatCount), B_NO_TRANSLATOR);
    }
}

// One row of the round trip table: a format, the colour space to write, and the error allowed on
// reading back. Lossless rows have both bounds at 0. The TIFF row with alpha allows a difference
// of 1, because multiplying colour by alpha and dividing it out again rounds.
struct RoundTrip
{
    uint32 type;
    // Also the stem of the test's name, so it must hold only letters, digits or underscores, and
    // be unique together with the alpha suffix.
    const char* qtName;
    color_space space;
    bool lossy;         // measured on a smooth picture, within the bounds below
    bool premultiplied; // the format keeps colour multiplied by alpha
    int32 largest;      // channel difference allowed
    double mean;
};

// Odd widths catch row padding (BMP pads rows to four bytes).
const RoundTrip kRoundTrips[] = {
    {B_PNG_FORMAT, "png", B_RGB32, false, false, 0, 0},
    {B_PNG_FORMAT, "png", B_RGBA32, false, false, 0, 0},
    {B_BMP_FORMAT, "bmp", B_RGB32, false, false, 0, 0},
    {B_PPM_FORMAT, "ppm", B_RGB32, false, false, 0, 0},
    {B_TIFF_FORMAT, "tiff", B_RGB32, false, false, 0, 0},
    {B_TIFF_FORMAT, "tiff", B_RGBA32, false, true, 1, 0.5},
    {B_JPEG_FORMAT, "jpeg", B_RGB32, true, false, 12, 1.5},
    {B_WEBP_FORMAT, "webp", B_RGB32, true, false, 16, 2.5},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTrip; without it a failing parameter is printed as raw bytes.
void PrintTo(const RoundTrip& test, std::ostream* out)
{
    *out << test.qtName << (test.space == B_RGBA32 ? " with alpha" : "");
}

class RoundTripTest : public testing::TestWithParam<RoundTrip>
{
};

// Writes a picture in the row's format, reads it back and holds size, colour space and channel
// differences to the row's bounds.
TEST_P(RoundTripTest, WriteThenRead)
{
    const RoundTrip& test = GetParam();
    if (!roster_writes(test.type))
        GTEST_SKIP() << test.qtName << " is not writable here";
    // At three bytes a pixel, a row of 33 takes 99 bytes, one short of a multiple of four, so a
    // padding mistake shows up as shifted colours. The 1 x 1 picture covers the smallest size.
    for (auto [width, height] : {std::pair{64, 48}, std::pair{33, 17}, std::pair{1, 1}}) {
        std::unique_ptr<BBitmap> picture = make_picture(width, height, test.space, test.lossy);
        BMallocIO file;
        ASSERT_EQ(write_image(*picture, test.type, &file), B_OK) << test.qtName;
        ASSERT_GT(file.BufferLength(), 0u);

        std::unique_ptr<BBitmap> read;
        ASSERT_EQ(read_image(&file, &read), B_OK) << test.qtName << " " << width;
        // compare_pixels takes its size from the first bitmap and does not check the second, so a
        // mismatch must end the test before the comparison.
        ASSERT_EQ(read->Bounds(), picture->Bounds());
        EXPECT_EQ(read->ColorSpace(), test.space) << test.qtName;
        Difference difference =
            compare_pixels(*picture, *read, test.space == B_RGBA32, test.premultiplied);
        EXPECT_LE(difference.largest, test.largest) << test.qtName << " " << width;
        EXPECT_LE(difference.mean, test.mean) << test.qtName << " " << width;
        // The comparison above leaves out the fourth byte for B_RGB32, so it is checked here,
        // along the bottom row: opaque pictures must come back with 255.
        if (test.space == B_RGB32) {
            for (int32 x = 0; x < width; x++)
                ASSERT_EQ(pixel_at(*read, x, height - 1) >> 24, 0xffu);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                             // Gives names such as "png" and "pngAlpha"; googletest requires them
                             // to be unique within the suite.
                             return std::string(info.param.qtName) +
                                    (info.param.space == B_RGBA32 ? "Alpha" : "");
                         });

// Every format offered for writing writes a picture that reads back, with
// its size, as that same format (icon sizes included: 16 x 16 fits them all).
// A Windows cursor differs from an icon in one header field, and Qt's reader
// takes it for an icon.
TEST(TranslatorRosterTest, EveryWritableFormatReadsBackAsItself)
{
    for (const auto& [type, format] : writable_formats()) {
        // Adds the type code to failures inside the loop. An ASSERT that fails ends the whole
        // test, so formats later in the map are then not tried.
        SCOPED_TRACE(code_text(type));
        std::unique_ptr<BBitmap> picture = make_picture(16, 16, B_RGB32);
        BMallocIO file;
        ASSERT_EQ(write_image(*picture, type, &file), B_OK);
        ASSERT_GT(file.BufferLength(), 0u);
        // Writing has moved the stream's position, so it is rewound for Identify; read_image does
        // its own rewinding.
        file.Seek(0, SEEK_SET);
        translator_info info;
        ASSERT_EQ(BTranslatorRoster::Default()->Identify(&file, nullptr, &info), B_OK);
        EXPECT_EQ(info.type, type == 'CUR ' ? uint32('ICO ') : type);
        std::unique_ptr<BBitmap> read;
        ASSERT_EQ(read_image(&file, &read), B_OK);
        EXPECT_EQ(read->Bounds(), picture->Bounds());
    }
}

// Qt's icon writers store a wrong size for pictures an icon cannot hold.
TEST(TranslatorRosterTest, IconFormatsRefusePicturesTheyCannotHold)
{
    if (!roster_writes('ICO '))
        GTEST_SKIP() << "no icon writer here";
    BMallocIO large;
    // An icon directory entry stores each side in one byte, with 0 standing for 256, so a width of
    // 300 does not fit. The refusal must also come before anything reaches the stream.
    EXPECT_EQ(write_image(*make_picture(300, 20, B_RGB32), 'ICO ', &large), B_NOT_ALLOWED);
    EXPECT_EQ(large.BufferLength(), 0u);

    // The counterpart that fits: not square and not a usual icon size, yet it must keep its 40 x
    // 20 bounds.
    std::unique_ptr<BBitmap> small = make_picture(40, 20, B_RGB32);
    BMallocIO file;
    ASSERT_EQ(write_image(*small, 'ICO ', &file), B_OK);
    std::unique_ptr<BBitmap> read;
    ASSERT_EQ(read_image(&file, &read), B_OK);
    EXPECT_EQ(read->Bounds(), small->Bounds());
}

// The canvas's B_RGB32 fourth byte is not alpha: a picture whose fourth
// bytes are 0 must not come back transparent.
TEST(TranslatorRosterTest, FourthByteOfRgb32IsNotWrittenAsAlpha)
{
    std::unique_ptr<BBitmap> picture = make_picture(16, 8, B_RGB32);
    uint32* words = static_cast<uint32*>(picture->Bits());
    // The pixels can be walked as one run because 16 pixels of four bytes fill a 64 byte row
    // without padding.
    for (int32 i = 0; i < 16 * 8; i++)
        words[i] &= 0x00ffffff;
    BMallocIO file;
    ASSERT_EQ(write_image(*picture, B_PNG_FORMAT, &file), B_OK);
    std::unique_ptr<BBitmap> read;
    ASSERT_EQ(read_image(&file, &read), B_OK);
    EXPECT_EQ(read->ColorSpace(), B_RGB32);
    // Alpha is left out because the fourth bytes now differ on purpose: 0 in the picture, 255 in
    // what is read.
    EXPECT_EQ(compare_pixels(*picture, *read, false).largest, 0);
    EXPECT_EQ(pixel_at(*read, 3, 3) >> 24, 0xffu);
}

TEST(TranslatorRosterTest, IndexedBitmapsAreWrittenThroughThePalette)
{
    BBitmap indexed(BRect(0, 0, 15, 15), B_CMAP8);
    uint8* bits = static_cast<uint8*>(indexed.Bits());
    // The remainder keeps index 255 out, which is the transparent one in B_CMAP8. With 256 bytes,
    // just the last pixel wraps round to 0.
    for (int32 i = 0; i < indexed.BitsLength(); i++)
        bits[i] = uint8(i % 255);
    BMallocIO file;
    ASSERT_EQ(write_image(indexed, B_PNG_FORMAT, &file), B_OK);
    std::unique_ptr<BBitmap> read;
    ASSERT_EQ(read_image(&file, &read), B_OK);
    const color_map* palette = system_colors();
    // Pixel (7, 5) lies at byte 5 * 16 + 7 = 87 and therefore holds index 87. The expected colour
    // is looked up in the system palette rather than written out, so the test follows the palette.
    rgb_color expected = palette->color_list[bits[5 * 16 + 7]];
    uint32 pixel = pixel_at(*read, 7, 5);
    EXPECT_EQ(pixel & 0xffffff,
              uint32(expected.red) << 16 | uint32(expected.green) << 8 | expected.blue);
}

TEST(TranslatorRosterTest, FormatComesFromTheContentNotTheName)
{
    std::unique_ptr<BBitmap> picture = make_picture(20, 10, B_RGB32);
    BMallocIO png;
    ASSERT_EQ(write_image(*picture, B_PNG_FORMAT, &png), B_OK);

    // PNG data goes into a file with a JPEG extension, so identification by name would give the
    // wrong type.
    TemporaryFolder folder("tovo-translation");
    std::string path = folder.At("picture.jpg");
    {
        // The inner scope closes the writing file before the same path is opened for reading.
        BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
        ASSERT_EQ(file.InitCheck(), B_OK);
        ASSERT_EQ(file.WriteExactly(png.Buffer(), png.BufferLength()), B_OK);
    }
    BFile file(path.c_str(), B_READ_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    translator_info info;
    ASSERT_EQ(BTranslatorRoster::Default()->Identify(&file, nullptr, &info), B_OK);
    EXPECT_EQ(info.type, B_PNG_FORMAT);
    EXPECT_EQ(info.group, B_TRANSLATOR_BITMAP);
    EXPECT_STREQ(info.MIME, "image/png");
    // Identify has to put the position back, so that a caller can go on to translate from the same
    // stream.
    EXPECT_EQ(file.Position(), 0);

    std::unique_ptr<BBitmap> read;
    ASSERT_EQ(read_image(&file, &read), B_OK);
    EXPECT_EQ(compare_pixels(*picture, *read, false).largest, 0);
}

TEST(TranslatorRosterTest, IdentifyBitmapStreamsByWantedOutput)
{
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    // The stream owns the bitmap from here on, hence release().
    BBitmapStream stream(make_picture(4, 4, B_RGB32).release());
    translator_info info;
    // The last argument is the wanted output type. A bitmap stream says nothing about its
    // destination, so this is what selects a translator that can write JPEG.
    ASSERT_EQ(roster->Identify(&stream, nullptr, &info, 0, nullptr, B_JPEG_FORMAT), B_OK);
    EXPECT_EQ(info.type, B_TRANSLATOR_BITMAP);
    const translation_format* outputs = nullptr;
    int32 count = 0;
    ASSERT_EQ(roster->GetOutputFormats(info.translator, &outputs, &count), B_OK);
    bool writesJpeg = false;
    for (int32 i = 0; i < count; i++)
        writesJpeg = writesJpeg || outputs[i].type == B_JPEG_FORMAT;
    EXPECT_TRUE(writesJpeg);
    // The same info is passed to this failing call and then used by Translate below, which relies
    // on the translator found earlier still being in it.
    EXPECT_EQ(roster->Identify(&stream, nullptr, &info, 0, nullptr, 'NONE'), B_NO_TRANSLATOR);

    // With the translator found, the translation goes where it says.
    BMallocIO file;
    ASSERT_EQ(roster->Translate(&stream, &info, nullptr, &file, B_JPEG_FORMAT), B_OK);
    // A JPEG stream opens with the start-of-image marker, bytes 0xff 0xd8.
    EXPECT_EQ(bytes_of(file).at(0), 0xff);
    EXPECT_EQ(bytes_of(file).at(1), 0xd8);
}

// Several threads read images at once: the processing looper and the
// document handler's thread both do.
TEST(TranslatorRosterTest, ReadingFromManyThreads)
{
    std::unique_ptr<BBitmap> picture = make_picture(40, 30, B_RGB32);
    BMallocIO png;
    ASSERT_EQ(write_image(*picture, B_PNG_FORMAT, &png), B_OK);
    std::vector<uint8> bytes = bytes_of(png);
    // One counter per thread, allocated before the threads start. Each thread touches just its own
    // element, so no lock is needed.
    std::vector<int> failures(6, 0);
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it while threads run. The picture
    // and the bytes are shared by reference and only read; the stream and the resulting bitmap are
    // made anew in each pass.
    for (int t = 0; t < 6; t++)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; i++) {
                std::unique_ptr<BMallocIO> file = stream_of(bytes);
                std::unique_ptr<BBitmap> read;
                // The order matters: after a failed read the pointer is null and must not be
                // dereferenced for the comparison.
                if (read_image(file.get(), &read) != B_OK ||
                    compare_pixels(*picture, *read, false).largest != 0)
                    failures[t]++;
            }
        });
    // All threads are joined before the counters are read, which makes their writes visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (int failure : failures)
        EXPECT_EQ(failure, 0);
}

} // namespace
