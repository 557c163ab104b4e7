/*
 * Feeds the roster unknown, truncated, altered and oversized data and checks that it is refused
 * with the expected error and without output. Helpers encode a good picture and then cut or patch
 * its bytes; kDamages pairs each recipe with its status, and the parameterized test runs Translate
 * and Identify on the result. A last test sets unknown data beside a damaged JPEG to show that
 * their errors differ.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include <TranslatorRoster.h>

#include "TranslationTestSupport.h"

namespace {

// Bitwise CRC-32 in the reflected form PNG uses, starting from all ones and inverted at the end.
uint32 crc32_of(const uint8* data, size_t size)
{
    uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < size; i++) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones for a set low bit and 0 otherwise, so the polynomial is mixed
        // in only for a set bit.
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Overwrites four existing bytes, highest first: 100000 is 0x186a0 and becomes 00 01 86 a0.
void put_big(std::vector<uint8>& bytes, size_t at, uint32 value)
{
    bytes[at] = uint8(value >> 24);
    bytes[at + 1] = uint8(value >> 16);
    bytes[at + 2] = uint8(value >> 8);
    bytes[at + 3] = uint8(value);
}

std::vector<uint8> encoded(uint32 type, int32 width = 64, int32 height = 48)
{
    BMallocIO file;
    EXPECT_EQ(write_image(*make_picture(width, height, B_RGB32), type, &file), B_OK);
    return bytes_of(file);
}

std::vector<uint8> cut(std::vector<uint8> bytes, double keep)
{
    bytes.resize(size_t(double(bytes.size()) * keep));
    return bytes;
}

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::vector<uint8> random_bytes(size_t size)
{
    std::mt19937 generator(1234);
    std::vector<uint8> bytes(size);
    for (uint8& byte : bytes)
        byte = uint8(generator());
    return bytes;
}

// A PNG whose header (with a correct checksum) claims 100000 x 100000
// pixels: 40 GB decoded.
std::vector<uint8> huge_png()
{
    std::vector<uint8> bytes = encoded(B_PNG_FORMAT);
    // In a PNG the header chunk's type is at 12, the width at 16, the height at 20 and the
    // checksum at 29. The checksum covers the 17 bytes from the type on, so it must be computed
    // after both sizes are in place.
    put_big(bytes, 16, 100000);
    put_big(bytes, 20, 100000);
    put_big(bytes, 29, crc32_of(bytes.data() + 12, 17));
    return bytes;
}

// The image data of a PNG overwritten in its middle.
std::vector<uint8> scrambled_png()
{
    std::vector<uint8> bytes = encoded(B_PNG_FORMAT, 200, 200);
    // XOR with a nonzero value changes each of the 64 bytes, while the file keeps its length.
    for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 64; i++)
        bytes[i] ^= 0x5a;
    return bytes;
}

// The 4 x 4 picture gives 96 bytes, a 32-byte header and four rows of 16, which change may patch
// or resize.
std::vector<uint8> bitmap_stream_with(std::function<void(std::vector<uint8>&)> change)
{
    BBitmapStream stream(make_picture(4, 4, B_RGB32).release());
    std::vector<uint8> bytes(size_t(stream.Size()));
    stream.ReadAt(0, bytes.data(), bytes.size());
    change(bytes);
    return bytes;
}

// make is a function so that a picture is encoded when its test runs, not while kDamages is set
// up. name becomes part of the test's name and must be unique.
struct Damage
{
    const char* name;
    std::function<std::vector<uint8>()> make;
    // What the caller is told: nothing knew the data (B_NO_TRANSLATOR), a
    // reader knew it and found it damaged (B_ILLEGAL_DATA), or it is too
    // large (B_NO_MEMORY).
    status_t told;
};

const Damage kDamages[] = {
    {"Empty", [] { return std::vector<uint8>(); }, B_NO_TRANSLATOR},
    {"RandomBytes", [] { return random_bytes(5000); }, B_NO_TRANSLATOR},
    {"Text",
     [] {
         std::string text = "This is not a picture.\n";
         return std::vector<uint8>(text.begin(), text.end());
     },
     B_NO_TRANSLATOR},
    {"PngSignatureOnly", [] { return cut(encoded(B_PNG_FORMAT), 0.05); }, B_ILLEGAL_DATA},
    {"TruncatedPng", [] { return cut(encoded(B_PNG_FORMAT), 0.6); }, B_ILLEGAL_DATA},
    {"ScrambledPng", scrambled_png, B_ILLEGAL_DATA},
    // Qt's reader reports a picture over its allocation limit as invalid.
    {"HugePng", huge_png, B_ILLEGAL_DATA},
    {"TruncatedJpeg", [] { return cut(encoded(B_JPEG_FORMAT), 0.9); }, B_ILLEGAL_DATA},
    {"HalfJpeg", [] { return cut(encoded(B_JPEG_FORMAT), 0.5); }, B_ILLEGAL_DATA},
    {"TruncatedBmp", [] { return cut(encoded(B_BMP_FORMAT), 0.8); }, B_ILLEGAL_DATA},
    {"BitmapStreamShortRows",
     [] {
         // Leaves 91 bytes, 59 of them rows where the header claims 64.
         return bitmap_stream_with(
             [](std::vector<uint8>& bytes) { bytes.resize(bytes.size() - 5); });
     },
     B_ILLEGAL_DATA},
    {"BitmapStreamHugeBounds",
     [] {
         return bitmap_stream_with([](std::vector<uint8>& bytes) {
             // right edge 1e9: the header no longer matches its data size
             put_big(bytes, 12, 0x4e6e6b28);
         });
     },
     B_ILLEGAL_DATA},
    {"BitmapStreamBadColorSpace",
     [] {
         // Offset 24 is colors, after the magic, the four floats of bounds and rowBytes.
         return bitmap_stream_with([](std::vector<uint8>& bytes) { put_big(bytes, 24, 0x7777); });
     },
     B_ILLEGAL_DATA},
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

class DamagedImageTest : public testing::TestWithParam<Damage>
{
};

// Rejected with an error, nothing written, no crash (the sanitizer builds
// run these too).
TEST_P(DamagedImageTest, IsRejectedCleanly)
{
    std::vector<uint8> bytes = GetParam().make();
    BTranslatorRoster* roster = BTranslatorRoster::Default();

    // Each call gets its own stream, since Translate leaves its source read to the end.
    std::unique_ptr<BMallocIO> file = stream_of(bytes);
    BBitmapStream stream;
    status_t status = roster->Translate(file.get(), nullptr, nullptr, &stream, B_TRANSLATOR_BITMAP);
    EXPECT_NE(status, B_OK);
    EXPECT_TRUE(status == B_NO_TRANSLATOR || status == B_ILLEGAL_DATA || status == B_NO_MEMORY)
        << status;
    EXPECT_EQ(status, GetParam().told);
    BBitmap* bitmap = nullptr;
    EXPECT_EQ(stream.DetachBitmap(&bitmap), B_ERROR);
    EXPECT_EQ(stream.Size(), 0);

    // Into any format, too.
    std::unique_ptr<BMallocIO> again = stream_of(bytes);
    BMallocIO output;
    // Image files are refused here whatever their state, as they only turn into 'bits', while a
    // 'bits' stream fails on its header or rows. The statuses differ, so only failure is checked.
    EXPECT_NE(roster->Translate(again.get(), nullptr, nullptr, &output, B_PNG_FORMAT), B_OK);
    EXPECT_EQ(output.BufferLength(), 0u);

    translator_info info;
    std::unique_ptr<BMallocIO> third = stream_of(bytes);
    EXPECT_NE(roster->Identify(third.get(), nullptr, &info), B_OK);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedImageTest, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

// The two kinds of failure differ: nothing knew the data, or a reader knew
// it and found it damaged.
TEST(DamagedImageKindsTest, UnknownAndDamagedAreTold)
{
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    BBitmapStream first;
    std::unique_ptr<BMallocIO> random = stream_of(random_bytes(3000));
    EXPECT_EQ(roster->Translate(random.get(), nullptr, nullptr, &first, B_TRANSLATOR_BITMAP),
              B_NO_TRANSLATOR);
    BBitmapStream second;
    std::unique_ptr<BMallocIO> jpeg = stream_of(cut(encoded(B_JPEG_FORMAT), 0.9));
    EXPECT_EQ(roster->Translate(jpeg.get(), nullptr, nullptr, &second, B_TRANSLATOR_BITMAP),
              B_ILLEGAL_DATA);
}

} // namespace
