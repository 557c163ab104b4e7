/*
 * Checks BBitmapStream as a byte view of a bitmap: 32 header bytes in big-endian order, then the
 * rows as they lie in memory. The tests go both ways, reading the bytes of a known picture and
 * writing such bytes into an empty stream until DetachBitmap hands out a bitmap. Order matters
 * when writing: the header has to arrive complete before a row can be stored, and it is fixed once
 * the bitmap exists.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <BitmapStream.h>

#include "TranslationTestSupport.h"

namespace {

uint32 big_at(const std::vector<uint8>& bytes, size_t at)
{
    // The casts come before the shifts because a plain uint8 would be promoted to int, where a
    // byte of 0x80 or more shifted by 24 reaches the sign bit.
    return uint32(bytes[at]) << 24 | uint32(bytes[at + 1]) << 16 | uint32(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

std::vector<uint8> contents(BBitmapStream& stream)
{
    std::vector<uint8> bytes(size_t(stream.Size()));
    EXPECT_EQ(stream.ReadAt(0, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    return bytes;
}

TEST(BitmapStreamTest, ReadsAsBigEndianHeaderThenRows)
{
    std::unique_ptr<BBitmap> picture = make_picture(5, 3, B_RGB32);
    BBitmap* bitmap = new BBitmap(picture.get());
    BBitmapStream stream(bitmap);
    // Five pixels of 4 bytes make a row of 20 bytes, and three rows make 60, so the stream is 92
    // bytes long.
    EXPECT_EQ(stream.Size(), 32 + 5 * 4 * 3);
    std::vector<uint8> bytes = contents(stream);
    EXPECT_EQ(big_at(bytes, 0), uint32(B_TRANSLATOR_BITMAP));
    float right;
    uint32 rightBits = big_at(bytes, 12);
    // The edge is a float sent as its bit pattern, so the swapped word is copied, not converted:
    // 0x40800000 is 4.0, the inclusive right edge of five columns.
    memcpy(&right, &rightBits, 4);
    EXPECT_EQ(right, 4.0f);
    EXPECT_EQ(big_at(bytes, 20), 20u);
    EXPECT_EQ(big_at(bytes, 24), uint32(B_RGB32));
    EXPECT_EQ(big_at(bytes, 28), 60u);
    EXPECT_EQ(memcmp(bytes.data() + 32, picture->Bits(), 60), 0);

    // Reads stop at the end; Read follows the position.
    uint8 tail[16];
    EXPECT_EQ(stream.ReadAt(stream.Size() - 4, tail, sizeof(tail)), 4);
    EXPECT_EQ(stream.ReadAt(stream.Size(), tail, sizeof(tail)), 0);
    // Starting at 30, the four bytes straddle the header's end at 32: two header bytes, then the
    // first two of the picture.
    stream.Seek(30, SEEK_SET);
    EXPECT_EQ(stream.Read(tail, 4), 4);
    EXPECT_EQ(stream.Position(), 34);
    EXPECT_EQ(memcmp(tail + 2, picture->Bits(), 2), 0);

    BBitmap* detached = nullptr;
    ASSERT_EQ(stream.DetachBitmap(&detached), B_OK);
    EXPECT_EQ(detached, bitmap);
    // The bitmap can be taken once; afterwards the stream is empty and the test has to delete what
    // it took.
    EXPECT_EQ(stream.DetachBitmap(&detached), B_ERROR);
    EXPECT_EQ(stream.Size(), 0);
    delete detached;
}

TEST(BitmapStreamTest, WritingInPiecesBuildsTheBitmap)
{
    std::unique_ptr<BBitmap> picture = make_picture(7, 5, B_RGBA32);
    BBitmapStream source(new BBitmap(picture.get()));
    std::vector<uint8> bytes = contents(source);

    BBitmapStream target;
    // The 172 bytes go in as 24 pieces of 7 and a last one of 4. Seven does not divide 32, so the
    // piece covering bytes 28 to 34 ends the header and starts the rows in one call.
    for (size_t at = 0; at < bytes.size(); at += 7) {
        size_t size = std::min<size_t>(7, bytes.size() - at);
        ASSERT_EQ(target.Write(bytes.data() + at, size), ssize_t(size)) << at;
    }
    EXPECT_EQ(target.Size(), off_t(bytes.size()));
    // The header cannot change now, and there is no room past the rows.
    uint8 other[4] = {1, 2, 3, 4};
    EXPECT_EQ(target.WriteAt(20, other, 4), B_NOT_ALLOWED);
    EXPECT_LT(target.WriteAt(off_t(bytes.size()), other, 4), 0);
    // Only two of the four bytes fit, so the write is shortened, not refused. It replaces the
    // picture's last two bytes, which the comparison below therefore leaves out.
    EXPECT_EQ(target.WriteAt(off_t(bytes.size()) - 2, other, 4), 2);

    BBitmap* bitmap = nullptr;
    ASSERT_EQ(target.DetachBitmap(&bitmap), B_OK);
    std::unique_ptr<BBitmap> owner(bitmap);
    EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
    EXPECT_EQ(bitmap->Bounds(), picture->Bounds());
    EXPECT_EQ(memcmp(bitmap->Bits(), picture->Bits(), size_t(picture->BitsLength() - 2)), 0);
}

TEST(BitmapStreamTest, BadHeadersAndOrderAreRefused)
{
    BBitmapStream source(make_picture(4, 4, B_RGB32).release());
    std::vector<uint8> header = contents(source);
    header.resize(32);

    // Each case spoils one big-endian word of a valid 4 x 4 header, whose rows are 16 bytes and
    // whose data is 64. The NaN matters because ordered comparisons with it are false, so a simple
    // range test can let it through.
    struct Case
    {
        const char* name;
        size_t at;
        uint32 value;
    } cases[] = {
        {"magic", 0, 'pict'},         {"row bytes too small", 20, 8}, {"data size", 28, 12345},
        {"colour space", 24, 0x7777}, {"NaN edge", 12, 0x7fc00000},
    };
    for (const Case& test : cases) {
        std::vector<uint8> bad = header;
        bad[test.at] = uint8(test.value >> 24);
        bad[test.at + 1] = uint8(test.value >> 16);
        bad[test.at + 2] = uint8(test.value >> 8);
        bad[test.at + 3] = uint8(test.value);
        BBitmapStream stream;
        EXPECT_LT(stream.Write(bad.data(), bad.size()), 0) << test.name;
        BBitmap* bitmap = nullptr;
        EXPECT_EQ(stream.DetachBitmap(&bitmap), B_ERROR) << test.name;
    }

    // Rows before the header, and a header with a gap, have nowhere to go.
    BBitmapStream early;
    uint8 row[8] = {};
    EXPECT_LT(early.WriteAt(40, row, sizeof(row)), 0);
    // Bytes 10 to 13 are correct in themselves, but the ten before them have not been written.
    EXPECT_LT(early.WriteAt(10, header.data() + 10, 4), 0);
    EXPECT_LT(early.Seek(-1, SEEK_SET), 0);
}

TEST(BitmapStreamTest, TranslatingIntoAStreamGivesItTheBitmap)
{
    std::unique_ptr<BBitmap> picture = make_picture(9, 9, B_RGB32);
    BBitmapStream source(new BBitmap(picture.get()));
    BBitmapStream copy;
    ASSERT_EQ(BTranslatorRoster::Default()->Translate(&source, nullptr, nullptr, &copy,
                                                      B_TRANSLATOR_BITMAP),
              B_OK);
    BBitmap* bitmap = nullptr;
    ASSERT_EQ(copy.DetachBitmap(&bitmap), B_OK);
    std::unique_ptr<BBitmap> owner(bitmap);
    EXPECT_EQ(memcmp(bitmap->Bits(), picture->Bits(), size_t(picture->BitsLength())), 0);
}

} // namespace
