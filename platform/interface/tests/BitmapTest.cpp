/*
 * Checks BBitmap from its memory layout up to its archive form. The early tests settle stride,
 * length and refusal of bad arguments; the conversion tests then write known bytes with SetBits()
 * or ImportBits() and read the result back through pixel_at(), comparing it with words built by
 * hand or from the system palette. The last tests cover copying, archiving and locking. The
 * bitmaps are local to each test, so the tests can run in any order; the tables of cases put the
 * input and the expected result side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <Bitmap.h>
#include <Message.h>

namespace {

// Reads one pixel as a native 32-bit word, which is 0xAARRGGBB on a little-endian machine. The
// step of four bytes makes it fit only B_RGB32 and B_RGBA32 bitmaps, and x and y are not checked
// against the bounds.
uint32 pixel_at(const BBitmap& bitmap, int32 x, int32 y)
{
    uint32 pixel;
    memcpy(&pixel, static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow() + x * 4, 4);
    return pixel;
}

// The word a palette colour should become in a 32-bit bitmap: alpha is forced to 0xff and the
// colour's own alpha is ignored.
uint32 opaque(rgb_color color)
{
    return 0xff000000u | uint32(color.red) << 16 | uint32(color.green) << 8 | color.blue;
}

struct StrideCase
{
    // The edges are inclusive, so a rectangle from 0 to 4 is five pixels wide: 20 bytes in
    // B_RGB32, 15 padded to 16 in B_RGB24. In B_GRAY1 a right edge of 32 means 33 bits, which take
    // five bytes and pad to eight.
    BRect bounds;
    color_space space;
    int32 bytesPerRow;
    // The expected number of rows, bottom - top + 1 after rounding: a bottom edge of 1.2 counts as
    // 2 and gives three rows.
    int32 height;
};

// Rows pad to four bytes; 32-bit rows are exactly four bytes a pixel.
const StrideCase kStrides[] = {
    {BRect(0, 0, 0, 0), B_RGB32, 4, 1},
    {BRect(0, 0, 4, 2), B_RGB32, 20, 3},
    {BRect(0, 0, 6, 0), B_RGBA32, 28, 1},
    {BRect(0, 0, 0, 3), B_CMAP8, 4, 4},
    {BRect(0, 0, 2, 1), B_CMAP8, 4, 2},
    {BRect(0, 0, 3, 1), B_CMAP8, 4, 2},
    {BRect(0, 0, 4, 1), B_CMAP8, 8, 2},
    {BRect(0, 0, 31, 31), B_CMAP8, 32, 32},
    {BRect(0, 0, 4, 4), B_GRAY8, 8, 5},
    {BRect(0, 0, 2, 0), B_RGB24, 12, 1},
    {BRect(0, 0, 4, 0), B_RGB24, 16, 1},
    {BRect(0, 0, 2, 0), B_RGB16, 8, 1},
    {BRect(0, 0, 32, 0), B_GRAY1, 8, 1},
    {BRect(0, 0, 31, 0), B_GRAY1, 4, 1},
    // Bounds away from the origin keep their size; fractional edges round up.
    {BRect(10, 20, 14, 22), B_RGB32, 20, 3},
    {BRect(0, 0, 4.5, 1.2), B_RGB32, 24, 3},
};

TEST(BitmapTest, StridesAndLengthsForEachColourSpace)
{
    for (const StrideCase& test : kStrides) {
        BBitmap bitmap(test.bounds, test.space);
        // Names the failing table entry, since the checks below are the same for the whole table.
        SCOPED_TRACE(testing::Message()
                     << "space " << test.space << " right " << test.bounds.right);
        ASSERT_EQ(bitmap.InitCheck(), B_OK);
        EXPECT_EQ(bitmap.BytesPerRow(), test.bytesPerRow);
        EXPECT_EQ(bitmap.BitsLength(), test.bytesPerRow * test.height);
        EXPECT_EQ(bitmap.ColorSpace(), test.space);
        BRect bounds = bitmap.Bounds();
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.top, 0);
        // The bitmap's bounds start at (0, 0) whatever rectangle was asked for, so bottom + 1 is
        // the row count: 20 to 22 comes back as 0 to 2, three rows.
        EXPECT_EQ(int32(bounds.bottom) + 1, test.height);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bitmap.Bits()) % 16, 0u);
    }
}

TEST(BitmapTest, ExplicitStrideIsKeptOrRefused)
{
    // The cases share a bitmap of 5 x 3 pixels, so a row needs at least 20 bytes in B_RGB32 and 5
    // in B_CMAP8.
    struct Case
    {
        color_space space;
        int32 bytesPerRow;
        bool valid;
    } cases[] = {
        {B_RGB32, 32, true},  // wider than the 20 bytes of five pixels
        {B_RGB32, 20, true},  // exactly the pixels
        {B_RGB32, 16, false}, // too narrow
        {B_RGB32, 22, false}, // 32-bit rows stay whole words
        {B_CMAP8, 5, true},   // an unpadded stride is allowed when asked for
        {B_CMAP8, 4, false},
    };
    for (const Case& test : cases) {
        BBitmap bitmap(BRect(0, 0, 4, 2), 0, test.space, test.bytesPerRow);
        EXPECT_EQ(bitmap.IsValid(), test.valid) << test.space << " " << test.bytesPerRow;
        // A refused stride leaves no layout to compare; an accepted one must come back unrounded,
        // even the odd 5, and the length follows from it over three rows.
        if (test.valid) {
            EXPECT_EQ(bitmap.BytesPerRow(), test.bytesPerRow);
            EXPECT_EQ(bitmap.BitsLength(), test.bytesPerRow * 3);
        }
    }
}

// Separates arguments that make no sense from sizes that are merely too large, and checks that
// either kind leaves an object whose getters and copy calls can still be used.
TEST(BitmapTest, ImpossibleBitmapsHaveNoBits)
{
    struct Case
    {
        BRect bounds;
        color_space space;
        // A side of 1e9 pixels needs about 4e9 bytes for one row, more than an int32 stride holds,
        // and is a bad value. With 100000 pixels a side the row of 400000 bytes fits, but the
        // whole needs 4e10 bytes, and the answer is B_NO_MEMORY.
        status_t status;
    } cases[] = {
        {BRect(), B_RGB32, B_BAD_VALUE},
        {BRect(0, 0, NAN, 3), B_RGB32, B_BAD_VALUE},
        {BRect(0, 0, 3, 3), B_NO_COLOR_SPACE, B_BAD_VALUE},
        {BRect(0, 0, 3, 3), color_space(0x7777), B_BAD_VALUE},
        {BRect(0, 0, 1e9, 1e9), B_RGB32, B_BAD_VALUE},
        {BRect(0, 0, 99999, 99999), B_RGB32, B_NO_MEMORY},
    };
    for (const Case& test : cases) {
        BBitmap bitmap(test.bounds, test.space);
        EXPECT_EQ(bitmap.InitCheck(), test.status);
        EXPECT_FALSE(bitmap.IsValid());
        EXPECT_EQ(bitmap.Bits(), nullptr);
        EXPECT_EQ(bitmap.BitsLength(), 0);
        EXPECT_EQ(bitmap.BytesPerRow(), 0);
        // Nothing to write into, and no crash trying.
        uint8 data[16] = {};
        // SetBits() returns nothing, so getting past this call is the check; ImportBits() below
        // can report the state as B_NO_INIT.
        bitmap.SetBits(data, sizeof(data), 0, B_CMAP8);
        EXPECT_EQ(bitmap.ImportBits(data, sizeof(data), B_ANY_BYTES_PER_ROW, 0, B_RGB32),
                  B_NO_INIT);
        BBitmap copy(&bitmap);
        EXPECT_FALSE(copy.IsValid());
    }
}

TEST(BitmapTest, NewBitsAreClearedToZeroOrWhite)
{
    BBitmap zero(BRect(0, 0, 6, 4), B_RGB32);
    std::vector<uint8> zeros(zero.BitsLength(), 0);
    EXPECT_EQ(memcmp(zero.Bits(), zeros.data(), zeros.size()), 0);

    BBitmap white(BRect(0, 0, 6, 4), B_BITMAP_CLEAR_TO_WHITE, B_RGB32);
    // The far corner of the 7 x 5 bitmap, which shows that the white fill reaches the last pixel.
    EXPECT_EQ(pixel_at(white, 6, 4), 0xffffffffu);

    BBitmap indexed(BRect(0, 0, 6, 4), B_BITMAP_CLEAR_TO_WHITE, B_CMAP8);
    // The fourth byte of the first row. The index is looked up in the palette instead of being
    // compared with a number, so the test asks only that its colour be white.
    uint8 index = static_cast<uint8*>(indexed.Bits())[7 * 0 + 3];
    EXPECT_EQ(system_colors()->color_list[index], make_color(255, 255, 255));
}

// The icons of resources: 1024 bytes of B_CMAP8 into a 32 x 32 B_RGB32 bitmap.
TEST(BitmapTest, SetBitsConvertsIndexedIconThroughThePalette)
{
    // Since 7 and 256 share no factor, i * 7 cut to a byte runs through all 256 indices, four
    // times over the 1024 pixels, and so includes the transparent one.
    uint8 icon[1024];
    for (int32 i = 0; i < 1024; i++)
        icon[i] = uint8(i * 7);
    BBitmap bitmap(BRect(0, 0, 31, 31), B_RGB32);
    bitmap.SetBits(icon, sizeof(icon), 0, B_CMAP8);

    const color_map* palette = system_colors();
    for (int32 i = 0; i < 1024; i++) {
        uint32 expected = icon[i] == B_TRANSPARENT_MAGIC_CMAP8
                              ? B_TRANSPARENT_MAGIC_RGBA32
                              : opaque(palette->color_list[icon[i]]);
        // Source byte i lands at column i % 32 and row i / 32, so byte 73 is pixel (9, 2). The
        // assertion stops at the first wrong pixel to avoid a flood of failures.
        ASSERT_EQ(pixel_at(bitmap, i % 32, i / 32), expected) << "pixel " << i;
    }
    // 73 * 7 = 511 is the first transparent index.
    EXPECT_EQ(pixel_at(bitmap, 9, 2), B_TRANSPARENT_MAGIC_RGBA32);
}

TEST(BitmapTest, ConvertedSourceRowsArePacked)
{
    // Five indices a row, no padding, although the bitmap's own CMAP8 rows
    // would be eight bytes.
    const uint8 rows[] = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14};
    BBitmap bitmap(BRect(0, 0, 4, 1), B_RGB32);
    bitmap.SetBits(rows, sizeof(rows), 0, B_CMAP8);
    const color_map* palette = system_colors();
    EXPECT_EQ(pixel_at(bitmap, 4, 0), opaque(palette->color_list[5]));
    // The second row must begin at the sixth source byte, index 10. If the source were read with
    // eight-byte rows, this pixel would get the ninth byte, 13.
    EXPECT_EQ(pixel_at(bitmap, 0, 1), opaque(palette->color_list[10]));
    EXPECT_EQ(pixel_at(bitmap, 4, 1), opaque(palette->color_list[14]));
}

TEST(BitmapTest, SetBitsFromRgb24AndBetween32BitSpaces)
{
    // Blue, green, red in memory.
    const uint8 rgb24[] = {0x01, 0x02, 0x03, 0x10, 0x20, 0x30, 0xaa, 0xbb, 0xcc,
                           0xff, 0x00, 0x80, 0x00, 0x00, 0x00, 0x12, 0x34, 0x56};
    // Three pixels a row take nine source bytes without padding, so the second row starts at ff 00
    // 80: blue ff, green 00, red 80, read back as 0xff8000ff.
    BBitmap bitmap(BRect(0, 0, 2, 1), B_RGB32);
    bitmap.SetBits(rgb24, sizeof(rgb24), 0, B_RGB24);
    EXPECT_EQ(pixel_at(bitmap, 0, 0), 0xff030201u);
    EXPECT_EQ(pixel_at(bitmap, 2, 0), 0xffccbbaau);
    EXPECT_EQ(pixel_at(bitmap, 0, 1), 0xff8000ffu);
    EXPECT_EQ(pixel_at(bitmap, 2, 1), 0xff563412u);

    // B_RGB32's fourth byte means nothing, so into B_RGBA32 it becomes opaque;
    // B_RGBA32 into B_RGB32 keeps every byte.
    const uint32 words[] = {0x00112233u, 0x80445566u};
    BBitmap alpha(BRect(0, 0, 1, 0), B_RGBA32);
    alpha.SetBits(words, sizeof(words), 0, B_RGB32);
    EXPECT_EQ(pixel_at(alpha, 0, 0), 0xff112233u);
    EXPECT_EQ(pixel_at(alpha, 1, 0), 0xff445566u);
    BBitmap plain(BRect(0, 0, 1, 0), B_RGB32);
    plain.SetBits(words, sizeof(words), 0, B_RGBA32);
    // The zero top byte must survive here, where the same word came out as 0xff112233 in the
    // conversion above.
    EXPECT_EQ(pixel_at(plain, 0, 0), 0x00112233u);
    EXPECT_EQ(pixel_at(plain, 1, 0), 0x80445566u);
}

TEST(BitmapTest, SetBitsOffsetsAndLengthsStayInside)
{
    struct Case
    {
        // Counts bytes in the target bitmap, not in the source: 24 is pixel 6 of a four-wide
        // 32-bit bitmap, which is (2, 1).
        int32 offset;
        // Counts source bytes, so the number of pixels depends on the source space: 11 bytes of
        // B_RGB24 hold three whole pixels and two bytes left over.
        int32 length;
        color_space space;
        int32 firstX, firstY; // first pixel written
        int32 count;          // pixels written
    } cases[] = {
        {0, 4, B_CMAP8, 0, 0, 4},
        {16, 3, B_CMAP8, 0, 1, 3},     // byte 16 starts row 1 of a 4-wide RGB32 bitmap
        {24, 6, B_CMAP8, 2, 1, 6},     // mid-row start wraps into the next row
        {20, 1000, B_CMAP8, 1, 1, 11}, // longer data stops at the end of the bitmap
        {4, 11, B_RGB24, 1, 0, 3},     // a partial source pixel is not written
        {8, 8, B_RGB32, 2, 0, 2},      // the same space: a plain copy
        {60, 100, B_RGB32, 3, 3, 1},   // same space, clipped at the end
        {64, 4, B_CMAP8, 0, 0, 0},     // past the end: nothing
        {-4, 4, B_CMAP8, 0, 0, 0},     // negative: nothing
    };
    // The fill has to be non-zero because a new bitmap is all zero and the loop below tells
    // written pixels from untouched ones by that alone. It is also as long as the longest length
    // in the table.
    std::vector<uint8> data(1000, 0x44);
    for (const Case& test : cases) {
        BBitmap bitmap(BRect(0, 0, 3, 3), B_RGB32);
        bitmap.SetBits(data.data(), test.length, test.offset, test.space);
        int32 first = test.firstY * 4 + test.firstX;
        for (int32 i = 0; i < 16; i++) {
            // A half-open range in row order: offset 20 gives first = 5 and count 11, so pixels 5
            // to 15 must be set. A count of 0 makes the range empty and requires the whole bitmap
            // to stay untouched.
            bool written = i >= first && i < first + test.count;
            EXPECT_EQ(pixel_at(bitmap, i % 4, i / 4) != 0, written)
                << "offset " << test.offset << " length " << test.length << " pixel " << i;
        }
    }
}

TEST(BitmapTest, ConversionIntoIndexedAndGrey)
{
    const color_map* palette = system_colors();
    // Two exact palette colours that must map back to their own indices, a white with alpha 16,
    // and a mid grey.
    const uint32 words[] = {opaque(palette->color_list[40]), opaque(palette->color_list[249]),
                            0x10ffffffu, 0xff808080u};
    BBitmap indexed(BRect(0, 0, 3, 0), B_CMAP8);
    indexed.SetBits(words, sizeof(words), 0, B_RGBA32);
    const uint8* bits = static_cast<const uint8*>(indexed.Bits());
    EXPECT_EQ(bits[0], 40);
    EXPECT_EQ(bits[1], 249);
    EXPECT_EQ(bits[2], B_TRANSPARENT_MAGIC_CMAP8); // alpha 16
    EXPECT_EQ(palette->color_list[bits[3]], make_color(128, 128, 128));

    BBitmap grey(BRect(0, 0, 3, 0), B_GRAY8);
    grey.SetBits(words, sizeof(words), 0, B_RGB32);
    // The alpha of 16 plays no part on the way to grey. The luma weights add up to 256, so equal
    // channels keep their value: 128 * 256 >> 8 is 128.
    EXPECT_EQ(static_cast<const uint8*>(grey.Bits())[2], 255);
    EXPECT_EQ(static_cast<const uint8*>(grey.Bits())[3], 128);
}

TEST(BitmapTest, ImportBitsFromBitmapsAndRectangles)
{
    BBitmap source(BRect(0, 0, 3, 3), B_CMAP8);
    uint8* bits = static_cast<uint8*>(source.Bits());
    // Gives each of the 16 pixels its own index, 32 + y * 4 + x, so a wrong row or column shows up
    // as a wrong colour; pixel (3, 2) holds 43.
    for (int32 i = 0; i < source.BitsLength(); i++)
        bits[i] = uint8(32 + i);
    const color_map* palette = system_colors();

    BBitmap whole(BRect(0, 0, 3, 3), B_RGB32);
    ASSERT_EQ(whole.ImportBits(&source), B_OK);
    EXPECT_EQ(pixel_at(whole, 3, 2), opaque(palette->color_list[32 + 2 * 4 + 3]));

    BBitmap other(BRect(0, 0, 2, 3), B_RGB32);
    // The whole-bitmap form wants matching sizes: a target three pixels wide refuses the four-wide
    // source instead of clipping it.
    EXPECT_EQ(other.ImportBits(&source), B_BAD_VALUE);

    // A 3 x 3 block from (2, 2) to (-1, 1): clipped to the 1 x 2 that both hold.
    BBitmap target(BRect(0, 0, 3, 3), B_RGB32);
    // The shift is three columns left and one row up. Source column 2 falls at -1 and is dropped,
    // column 3 lands in column 0, and column 4 does not exist; source rows 2 and 3 land in rows 1
    // and 2.
    ASSERT_EQ(target.ImportBits(&source, BPoint(2, 2), BPoint(-1, 1), 3, 3), B_OK);
    EXPECT_EQ(pixel_at(target, 0, 1), opaque(palette->color_list[32 + 2 * 4 + 3]));
    EXPECT_EQ(pixel_at(target, 1, 1), 0u);
    EXPECT_EQ(pixel_at(target, 0, 2), opaque(palette->color_list[32 + 3 * 4 + 3]));
    EXPECT_EQ(pixel_at(target, 0, 3), 0u);

    // Source rows with their own stride.
    const uint32 rows[] = {1, 2, 3, 4, 0xdead, 5, 6, 7, 8, 0xdead};
    BBitmap strided(BRect(0, 0, 3, 1), B_RGBA32);
    // A stride of 20 bytes is five words for four pixels, so the 0xdead word ending each row must
    // be skipped and the second row starts with 5.
    ASSERT_EQ(strided.ImportBits(rows, sizeof(rows), 20, 0, B_RGBA32), B_OK);
    EXPECT_EQ(pixel_at(strided, 3, 0), 4u);
    EXPECT_EQ(pixel_at(strided, 0, 1), 5u);
    // Twelve bytes cannot hold the four pixels of a row, so the import is refused.
    EXPECT_EQ(strided.ImportBits(rows, sizeof(rows), 12, 0, B_RGBA32), B_BAD_VALUE);
}

TEST(BitmapTest, CopiesAreIndependent)
{
    // Uses a stride of 32 where 20 would do, so a copy that worked out its own default stride
    // would be noticed.
    BBitmap source(BRect(0, 0, 4, 2), 0, B_RGB32, 32);
    static_cast<uint32*>(source.Bits())[1] = 0x12345678;

    BBitmap copy(&source);
    BBitmap second(source);
    for (BBitmap* bitmap : {&copy, &second}) {
        ASSERT_TRUE(bitmap->IsValid());
        EXPECT_EQ(bitmap->BytesPerRow(), 32);
        EXPECT_EQ(bitmap->Bounds(), source.Bounds());
        EXPECT_NE(bitmap->Bits(), source.Bits());
        EXPECT_EQ(memcmp(bitmap->Bits(), source.Bits(), source.BitsLength()), 0);
    }
    // Changes the source only after both copies exist; a copy sharing its memory would now read 0.
    static_cast<uint32*>(source.Bits())[1] = 0;
    EXPECT_EQ(pixel_at(copy, 1, 0), 0x12345678u);
    EXPECT_EQ(pixel_at(second, 1, 0), 0x12345678u);
}

TEST(BitmapTest, ArchiveRoundTrip)
{
    BBitmap source(BRect(0, 0, 63, 63), B_RGB32);
    uint32* words = static_cast<uint32*>(source.Bits());
    // The product wraps at 32 bits, but an odd multiplier keeps all 4096 words different, so any
    // misplaced pixel breaks the comparison after the round trip.
    for (int32 i = 0; i < 64 * 64; i++)
        words[i] = uint32(i) * 2654435761u;

    BMessage archive;
    ASSERT_EQ(source.Archive(&archive), B_OK);
    const char* className = nullptr;
    ASSERT_EQ(archive.FindString("class", &className), B_OK);
    EXPECT_STREQ(className, "BBitmap");

    // Through the bytes of a resource, as the handler's background bitmap.
    std::vector<char> flat(archive.FlattenedSize());
    ASSERT_EQ(archive.Flatten(flat.data(), flat.size()), B_OK);
    BMessage read;
    ASSERT_EQ(read.Unflatten(flat.data(), flat.size()), B_OK);

    // Goes through the general entry point, which picks the class from the archive's "class"
    // field, and so also checks that BBitmap can be found by name.
    BArchivable* object = instantiate_object(&read);
    BBitmap* bitmap = dynamic_cast<BBitmap*>(object);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 63, 63));
    EXPECT_EQ(bitmap->ColorSpace(), B_RGB32);
    EXPECT_EQ(bitmap->BytesPerRow(), 256);
    EXPECT_EQ(memcmp(bitmap->Bits(), source.Bits(), source.BitsLength()), 0);
    // The caller owns the instantiated object; bitmap points to the same one and must not be
    // deleted as well.
    delete object;
}

TEST(BitmapTest, DamagedArchivesGiveNoBitmap)
{
    BBitmap source(BRect(0, 0, 3, 3), B_CMAP8);
    BMessage good;
    ASSERT_EQ(source.Archive(&good), B_OK);

    // Applies one change to a fresh copy of the good archive, so damage does not add up from case
    // to case and a refusal can be put down to that change.
    auto damage = [&](auto change) {
        BMessage archive(good);
        change(archive);
        return BBitmap::Instantiate(&archive);
    };
    EXPECT_EQ(damage([](BMessage& m) { m.RemoveName("class"); }), nullptr);
    EXPECT_EQ(damage([](BMessage& m) { m.ReplaceString("class", "BView"); }), nullptr);
    EXPECT_EQ(damage([](BMessage& m) { m.RemoveName("_frame"); }), nullptr);
    EXPECT_EQ(damage([](BMessage& m) { m.RemoveName("_data"); }), nullptr);
    EXPECT_EQ(damage([](BMessage& m) { m.ReplaceInt32("_cspace", 0x7777); }), nullptr);
    // The source is four B_CMAP8 pixels wide, so two bytes cannot hold a row.
    EXPECT_EQ(damage([](BMessage& m) { m.ReplaceInt32("_rowbytes", 2); }), nullptr);
    EXPECT_EQ(damage([](BMessage& m) { m.ReplaceInt32("_rowbytes", -7); }), nullptr);
    // The enlarged frame describes 100 x 100 pixels while "_data" still holds the 16 bytes of a 4
    // x 4 bitmap.
    EXPECT_EQ(damage([](BMessage& m) { m.ReplaceRect("_frame", BRect(0, 0, 99, 99)); }), nullptr);
    EXPECT_EQ(damage([](BMessage& m) {
                  m.RemoveName("_data");
                  m.AddData("_data", B_RAW_TYPE, "abc", 3);
              }),
              nullptr);

    // The optional fields may be left out.
    BArchivable* minimal = damage([](BMessage& m) {
        m.RemoveName("_rowbytes");
        m.RemoveName("_bmflags");
    });
    ASSERT_NE(minimal, nullptr);
    // Without "_rowbytes" the stride falls back to the default for the space: four one-byte
    // pixels, already a multiple of four.
    EXPECT_EQ(static_cast<BBitmap*>(minimal)->BytesPerRow(), 4);
    delete minimal;

    BBitmap invalid(BRect(), B_RGB32);
    BMessage empty;
    EXPECT_NE(invalid.Archive(&empty), B_OK);
}

TEST(BitmapTest, LockIsRecursiveAndOnlyForBitmapsThatAcceptViews)
{
    BBitmap plain(BRect(0, 0, 3, 3), B_RGB32);
    EXPECT_FALSE(plain.Lock());
    EXPECT_FALSE(plain.IsLocked());

    // The third argument asks for a bitmap that accepts views, which sets the flag checked next
    // and makes Lock() succeed.
    BBitmap drawable(BRect(0, 0, 3, 3), B_RGB32, true);
    EXPECT_TRUE(drawable.Flags() & B_BITMAP_ACCEPTS_VIEWS);
    ASSERT_TRUE(drawable.Lock());
    ASSERT_TRUE(drawable.Lock());
    EXPECT_TRUE(drawable.IsLocked());
    bool lockedElsewhere = true;
    // IsLocked() answers for the calling thread, so another thread sees false while this one holds
    // the lock. The variable starts as true so that only the thread's answer can make the check
    // pass, and join() completes the write before it is read.
    std::thread([&] { lockedElsewhere = drawable.IsLocked(); }).join();
    EXPECT_FALSE(lockedElsewhere);
    drawable.Unlock();
    // Two Lock() calls need two Unlock() calls; after the first the lock is still held.
    EXPECT_TRUE(drawable.IsLocked());
    drawable.Unlock();
    EXPECT_FALSE(drawable.IsLocked());

    // Released fully, another thread takes it.
    bool tookIt = false;
    // The lock belongs to the thread that took it, so the same thread has to release it before it
    // ends.
    std::thread([&] {
        tookIt = drawable.Lock();
        if (tookIt)
            drawable.Unlock();
    }).join();
    EXPECT_TRUE(tookIt);
}

} // namespace
