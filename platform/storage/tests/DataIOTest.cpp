/*
 * Checks the streams that work in memory: one that grows as it is written, one bound to a caller's
 * buffer, and the plain base that moves nothing. Reads and writes return the count of bytes moved,
 * or a status code in its place. Each test builds its own streams, so no state passes between
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <DataIO.h>

TEST(MallocIOTest, GrowsAndFillsGapsWithZeros)
{
    BMallocIO stream;
    stream.SetBlockSize(3);
    EXPECT_EQ(stream.Write("abc", 3), 3);
    EXPECT_EQ(stream.Position(), 3);
    // Three bytes are in the stream, so writing at 6 leaves a gap at 3 to 5 that must read as
    // zeros, and the length becomes 7.
    EXPECT_EQ(stream.WriteAt(6, "z", 1), 1);
    ASSERT_EQ(stream.BufferLength(), 7u);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Buffer()), 7),
              std::string("abc\0\0\0z", 7));

    char buffer[8] = {};
    // Only the bytes at 5 and 6 are left, so 2 of the 8 asked for arrive. Reading at the very end
    // gives 0, not an error.
    EXPECT_EQ(stream.ReadAt(5, buffer, sizeof(buffer)), 2);
    EXPECT_EQ(stream.ReadAt(7, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(stream.Seek(1, SEEK_SET), 1);
    EXPECT_EQ(stream.Read(buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(stream.Seek(-1, SEEK_END), 6);
    // 7 - 8 is -1, before the start of the stream.
    EXPECT_EQ(stream.Seek(-8, SEEK_END), B_BAD_VALUE);

    ASSERT_EQ(stream.SetSize(2), B_OK);
    ASSERT_EQ(stream.SetSize(4), B_OK);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Buffer()), 4), std::string("ab\0\0", 4))
        << "bytes cut off and grown back read as zeros";
    off_t size = 0;
    ASSERT_EQ(stream.GetSize(&size), B_OK);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(stream.WriteAt(-1, "x", 1), B_BAD_VALUE);
}

TEST(MemoryIOTest, StaysWithinItsBuffer)
{
    char storage[6] = "abcde";
    BMemoryIO stream(storage, 5);
    // The size limits reads, not writes: the write at 3 still fits two bytes into the five-byte
    // buffer and raises the size from 2 to 5.
    ASSERT_EQ(stream.SetSize(2), B_OK);
    char buffer[8] = {};
    EXPECT_EQ(stream.ReadAt(0, buffer, sizeof(buffer)), 2);
    EXPECT_EQ(stream.WriteAt(3, "XYZ", 3), 2) << "cut at the buffer's end";
    EXPECT_STREQ(storage, "abcXY");
    off_t size = 0;
    ASSERT_EQ(stream.GetSize(&size), B_OK);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(stream.WriteAt(5, "Q", 1), 0);
    EXPECT_EQ(stream.SetSize(6), B_BAD_VALUE);

    const char constant[] = "fixed";
    // The cast picks the constructor for constant memory, which makes the stream read-only.
    BMemoryIO reader(static_cast<const void*>(constant), 5);
    EXPECT_EQ(reader.Write("x", 1), B_NOT_ALLOWED);
    EXPECT_EQ(reader.SetSize(1), B_NOT_ALLOWED);
    EXPECT_EQ(reader.Read(buffer, 3), 3);
    EXPECT_EQ(reader.Position(), 3);
}

TEST(DataIOTest, ReadExactlyReportsAShortStream)
{
    const char data[] = "12345";
    BMemoryIO stream(static_cast<const void*>(data), 5);
    char buffer[8];
    size_t moved = 0;
    EXPECT_EQ(stream.ReadExactly(buffer, 3, &moved), B_OK);
    EXPECT_EQ(moved, 3u);
    // Three of five bytes are gone, so only 2 arrive, and moved reports them along with the error.
    EXPECT_EQ(stream.ReadExactly(buffer, 5, &moved), B_PARTIAL_READ);
    EXPECT_EQ(moved, 2u);

    BMallocIO sink;
    EXPECT_EQ(sink.WriteExactly("abc", 3, &moved), B_OK);
    EXPECT_EQ(moved, 3u);
    char fixed[2];
    BMemoryIO small(fixed, 2);
    EXPECT_EQ(small.WriteExactly("abc", 3, &moved), B_PARTIAL_WRITE);
    EXPECT_EQ(moved, 2u);

    // A plain stream moves nothing.
    BDataIO plain;
    EXPECT_EQ(plain.Read(buffer, 1), B_UNSUPPORTED);
    EXPECT_EQ(plain.ReadExactly(buffer, 1), B_UNSUPPORTED);
}
