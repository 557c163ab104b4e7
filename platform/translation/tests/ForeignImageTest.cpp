#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <Message.h>
#include <TranslatorRoster.h>

#include "TranslationTestSupport.h"

// Files of formats the translators read but never write, made byte by byte
// as other programs make them, and the writers' quality setting.

namespace {

bool roster_reads(uint32 type)
{
    for (const translation_format& input : roster_formats(false))
        if (input.type == type)
            return true;
    return false;
}

constexpr uint32 kRed = 0xffff0000u, kGreen = 0xff00ff00u, kBlue = 0xff0000ffu,
                 kWhite = 0xffffffffu, kBlack = 0xff000000u;

// A 2 x 2 GIF, red and green over blue and white: a four-colour table and a
// code stream that clears the table before every pixel (3-bit codes: clear,
// 0, clear, 1, clear, 2, clear, 3, end).
// clang-format off
const std::vector<uint8> kGif = {
    'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x81, 0, 0,  // screen, 4 colours
    0xff, 0, 0,  0, 0xff, 0,  0, 0, 0xff,  0xff, 0xff, 0xff, // the colour table
    0x2c, 0, 0, 0, 0, 2, 0, 2, 0, 0,                        // the image
    2, 4, 0x04, 0x43, 0x71, 0x05, 0,                        // its codes
    0x3b,                                                   // the end
};
// clang-format on

// An uncompressed 24-bit TGA of 3 x 2 pixels, rows stored bottom up as the
// format has them by default, each pixel blue, green, red, and the footer of
// the format's second version.
std::vector<uint8> tga_3x2()
{
    std::vector<uint8> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0};
    const uint32 bottomUp[] = {kBlue, kWhite, kBlack, kRed, kGreen, kBlue};
    for (uint32 pixel : bottomUp) {
        bytes.push_back(uint8(pixel));
        bytes.push_back(uint8(pixel >> 8));
        bytes.push_back(uint8(pixel >> 16));
    }
    bytes.insert(bytes.end(), 8, 0); // no extension area, no developer folder
    const char signature[] = "TRUEVISION-XFILE.";
    bytes.insert(bytes.end(), signature, signature + sizeof(signature)); // with its 0
    return bytes;
}

struct Foreign
{
    const char* name;
    uint32 type;
    std::vector<uint8> (*bytes)();
    int32 width;
    int32 height;
    std::vector<uint32> pixels; // top row first
};

const Foreign kForeign[] = {
    {"Gif", B_GIF_FORMAT, [] { return kGif; }, 2, 2, {kRed, kGreen, kBlue, kWhite}},
    {"Tga", B_TGA_FORMAT, tga_3x2, 3, 2, {kRed, kGreen, kBlue, kBlue, kWhite, kBlack}},
};

void PrintTo(const Foreign& foreign, std::ostream* out)
{
    *out << foreign.name;
}

class ForeignImageTest : public testing::TestWithParam<Foreign>
{
};

TEST_P(ForeignImageTest, IsReadWithItsPixels)
{
    const Foreign& test = GetParam();
    if (!roster_reads(test.type))
        GTEST_SKIP() << test.name << " is not readable here";
    std::unique_ptr<BMallocIO> file = stream_of(test.bytes());
    translator_info info;
    ASSERT_EQ(BTranslatorRoster::Default()->Identify(file.get(), nullptr, &info), B_OK);
    EXPECT_EQ(info.type, test.type);
    std::unique_ptr<BBitmap> read;
    ASSERT_EQ(read_image(file.get(), &read), B_OK);
    ASSERT_EQ(read->Bounds(), BRect(0, 0, float(test.width - 1), float(test.height - 1)));
    // (Qt's TGA reader gives every picture an alpha channel, opaque here.)
    EXPECT_TRUE(read->ColorSpace() == B_RGB32 || read->ColorSpace() == B_RGBA32);
    for (int32 y = 0; y < test.height; y++)
        for (int32 x = 0; x < test.width; x++)
            EXPECT_EQ(pixel_at(*read, x, y), test.pixels[size_t(y * test.width + x)])
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Formats, ForeignImageTest, testing::ValuesIn(kForeign),
                         [](const testing::TestParamInfo<Foreign>& info) {
                             return std::string(info.param.name);
                         });

// A GIF whose one pixel names a colour past the end of its table (of two):
// Qt's reader gives it a colour with a fourth byte of 0, which a picture
// without alpha must not keep.
TEST(ForeignImageOpacityTest, ColoursOutsideTheTableAreOpaque)
{
    const std::vector<uint8> gif = {
        'G',  'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0,    0, 0,    0,
        0xff, 0x2c, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x5c, 0x01, 0, 0x3b, // codes:
                                                                                     // clear, 3,
                                                                                     // end
    };
    if (!roster_reads(B_GIF_FORMAT))
        GTEST_SKIP() << "GIF is not readable here";
    std::unique_ptr<BMallocIO> file = stream_of(gif);
    std::unique_ptr<BBitmap> read;
    ASSERT_EQ(read_image(file.get(), &read), B_OK);
    ASSERT_EQ(read->Bounds(), BRect(0, 0, 0, 0));
    ASSERT_EQ(read->ColorSpace(), B_RGB32);
    EXPECT_EQ(pixel_at(*read, 0, 0) >> 24, 0xffu);
}

// The "quality" of the extension reaches the lossy writer.
TEST(WriterQualityTest, LowerQualityGivesASmallerJpeg)
{
    std::unique_ptr<BBitmap> picture = make_picture(96, 64, B_RGB32);
    std::vector<size_t> sizes;
    for (int32 quality : {10, 95}) {
        BBitmapStream stream(new BBitmap(picture.get()));
        BMessage extension;
        extension.AddInt32("quality", quality);
        BMallocIO file;
        ASSERT_EQ(BTranslatorRoster::Default()->Translate(&stream, nullptr, &extension, &file,
                                                          B_JPEG_FORMAT),
                  B_OK);
        sizes.push_back(file.BufferLength());
        // Still a whole JPEG that reads back.
        std::unique_ptr<BBitmap> read;
        ASSERT_EQ(read_image(&file, &read), B_OK) << quality;
        EXPECT_EQ(read->Bounds(), picture->Bounds());
    }
    EXPECT_LT(sizes[0] * 2, sizes[1]);
}

} // namespace
