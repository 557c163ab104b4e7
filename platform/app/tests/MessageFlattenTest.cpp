/*
 * Checks how BMessage turns into bytes and back, through plain buffers and through streams. Some
 * tests flatten real messages and compare sizes, bytes and copies; others feed Unflatten bytes
 * from FlatBuilder and build_message with one property wrong, usually under a correct length and
 * checksum, so that the intended check is the one reached. Many start from a message that already
 * holds a field and expect it to be empty after a failure, because a rejected Unflatten must leave
 * neither old nor half-read content.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include <DataIO.h>
#include <Message.h>

#include "MessageTestSupport.h"

namespace {

// A small message with a fixed-size field, a string, a nested message and
// a reference.
BMessage small_message()
{
    // The nested message and the reference let truncations and bit flips land inside inner
    // structures too, not just in plain values.
    BMessage message('Smal');
    message.AddInt32("n", -2);
    message.AddString("s", "hi");
    BMessage inner('Innr');
    inner.AddBool("b", true);
    message.AddMessage("m", &inner);
    entry_ref ref(1, 2, "f");
    message.AddRef("r", &ref);
    return message;
}

status_t unflatten(BMessage& message, const std::vector<uint8>& bytes)
{
    return message.Unflatten(reinterpret_cast<const char*>(bytes.data()), ssize_t(bytes.size()));
}

TEST(MessageFlattenTest, ByteLayoutIsTheDocumentedOne)
{
    BMessage message('Abcd');
    message.AddInt32("n", 5);
    message.AddString("s", "hi");
    message.AddString("s", "");

    FlatBuilder fields;
    // A fixed-size field (flag 1) stores the value size once, so this one takes 12 bytes of field
    // header, 1 of name, 4 of size and 4 of value: 21 in all.
    fields.Field(B_INT32_TYPE, 1, "n", 1).UInt32(4).UInt32(5);
    // A variable-size field (flag 0) puts a size before each value, and a string's size counts its
    // terminator: 3 for "hi", 1 for the empty string. The field takes 13 + 7 + 5 = 25 bytes, the
    // whole message 24 + 21 + 25 = 70.
    fields.Field(B_STRING_TYPE, 2, "s", 0).UInt32(3).Bytes("hi", 3).UInt32(1).UInt8(0);
    std::vector<uint8> expected = build_message('Abcd', 2, fields.Data());

    std::vector<char> bytes = flatten(message);
    EXPECT_EQ(std::vector<uint8>(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(message.FlattenedSize(), ssize_t(expected.size()));
}

TEST(MessageFlattenTest, EmptyMessageKeepsItsCommand)
{
    BMessage message('Empt');
    std::vector<char> bytes = flatten(message);
    // The header alone: 4 bytes of signature, 2 of version, 2 of flags, then 4 each for length,
    // checksum, command and field count.
    EXPECT_EQ(bytes.size(), 24u);
    BMessage copy;
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    EXPECT_EQ(copy.what, uint32('Empt'));
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(MessageFlattenTest, FlattenNeedsRoom)
{
    BMessage message = small_message();
    std::vector<char> bytes(size_t(message.FlattenedSize()));
    EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size()) - 1), B_BAD_VALUE);
    EXPECT_EQ(message.Flatten(nullptr, ssize_t(bytes.size())), B_BAD_VALUE);
    // The message still has its fields here, as a failed Flatten changes nothing; the failed
    // Unflatten is what clears them.
    EXPECT_EQ(message.Unflatten(nullptr, 100), B_BAD_VALUE);
    EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageFlattenTest, BytesPastTheLengthAreNotRead)
{
    BMessage message = small_message();
    std::vector<char> bytes = flatten(message);
    // The length in the header ends the message, so a caller may pass a larger buffer. A nested
    // message gets no such leave, see the byte too many in MalformedFieldsAreRejected.
    bytes.resize(bytes.size() + 10, '\x7f');
    BMessage copy;
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    EXPECT_TRUE(same_message(copy, message));
}

TEST(MessageFlattenTest, EveryTruncationIsRejected)
{
    std::vector<char> bytes = flatten(small_message());
    // Runs from no bytes at all to one byte short; the full size is left out because it would
    // succeed.
    for (size_t size = 0; size < bytes.size(); size++) {
        BMessage message('Keep');
        message.AddInt32("old", 1);
        EXPECT_NE(message.Unflatten(bytes.data(), ssize_t(size)), B_OK) << size;
        EXPECT_TRUE(message.IsEmpty()) << size;
    }
}

TEST(MessageFlattenTest, EveryFlippedBitIsRejected)
{
    const std::vector<char> bytes = flatten(small_message());
    for (size_t bit = 0; bit < bytes.size() * 8; bit++) {
        std::vector<char> flipped = bytes;
        // Bit 13, for example, is bit 5 of byte 1, so that byte is XORed with 0x20.
        flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
        BMessage message('Keep');
        message.AddInt32("old", 1);
        // Only failure is asked for, not a certain status: a flip in the signature, the version or
        // the body is reported with different codes.
        EXPECT_NE(message.Unflatten(flipped.data(), ssize_t(flipped.size())), B_OK) << bit;
        EXPECT_TRUE(message.IsEmpty()) << bit;
    }
}

TEST(MessageFlattenTest, HeaderIsChecked)
{
    std::vector<uint8> good = build_message('Good', 0, {});
    BMessage message;
    ASSERT_EQ(unflatten(message, good), B_OK);

    std::vector<uint8> signature = good;
    // The checksum is left stale here, so B_NOT_A_MESSAGE also shows that the signature is judged
    // before the checksum.
    signature[0] = 'X';
    EXPECT_EQ(unflatten(message, signature), B_NOT_A_MESSAGE);
    EXPECT_EQ(unflatten(message, build_message('Good', 0, {}, 2)), B_UNSUPPORTED);
    std::vector<uint8> flags = good;
    // Byte 6 is the low byte of the header flags. With the checksum recomputed, the flag is the
    // only thing wrong.
    flags[6] = 1;
    fix_checksum(flags);
    EXPECT_EQ(unflatten(message, flags), B_BAD_DATA);
    std::vector<uint8> shortLength = good;
    // A length of 20 is less than the 24 bytes of the header itself.
    shortLength[8] = 20;
    fix_checksum(shortLength);
    EXPECT_EQ(unflatten(message, shortLength), B_BAD_DATA);
    std::vector<uint8> checksum = good;
    checksum[12] ^= 1;
    EXPECT_EQ(unflatten(message, checksum), B_BAD_DATA);
}

// A nested message whose own bytes are given.
std::vector<uint8> nested_field(const std::vector<uint8>& inner)
{
    FlatBuilder field;
    // The size before the value is that of the given bytes, whatever length their own header
    // claims, so the two can be made to disagree.
    field.Field(B_MESSAGE_TYPE, 1, "m", 0).UInt32(uint32(inner.size()));
    field.Bytes(inner.data(), inner.size());
    return field.Data();
}

TEST(MessageFlattenTest, MalformedFieldsAreRejected)
{
    std::vector<uint8> badInner = build_message('Innr', 0, {});
    // Byte 20 is the low byte of the field count, so the inner message now claims a field it
    // lacks, and its checksum no longer matches. The outer checksum is computed later, over these
    // bytes, and stays correct.
    badInner[20] = 1;
    std::vector<uint8> longInner = build_message('Innr', 0, {});
    // The inner header still says 24 while the value is 25 bytes long. Inside a field the two must
    // agree exactly.
    longInner.push_back(0);
    struct Case
    {
        const char* what;
        uint32 fieldCount;
        std::vector<uint8> fields;
        status_t status;
    };
    // Each case spoils one rule. Sizes are picked to catch careless arithmetic: 0x10000001 values
    // of 16 bytes come to 0x100000010, which in 32 bits wraps to 16, just the number of bytes
    // present. Likewise 0x7fffffff values of size 0 need no data, so only a check of the size
    // itself can stop them, and 0xffffffff does not fit the int32 used for indexes. Data() refers
    // into a temporary builder, but the bytes are copied into the Case before that builder is
    // gone.
    const Case cases[] = {
        {"a sound field, for comparison", 1,
         FlatBuilder().Field('RAWT', 2, "a", 1).UInt32(2).Text("wxyz").Data(), B_OK},
        {"a huge count of fixed values", 1,
         FlatBuilder().Field('RAWT', 0x7fffffff, "a", 1).UInt32(16).Text("0123456789abcdef").Data(),
         B_BAD_DATA},
        {"count times size wrapping in 32 bits", 1,
         FlatBuilder().Field('RAWT', 0x10000001, "a", 1).UInt32(16).Text("0123456789abcdef").Data(),
         B_BAD_DATA},
        {"values of no size", 1, FlatBuilder().Field('RAWT', 0x7fffffff, "a", 1).UInt32(0).Data(),
         B_BAD_DATA},
        {"a huge count of variable values", 1,
         FlatBuilder().Field('RAWT', 0x7ffffff0, "a", 0).UInt32(1).Text("x").Data(), B_BAD_DATA},
        {"a count past the largest index", 1,
         FlatBuilder().Field('RAWT', 0xffffffff, "a", 0).UInt32(1).Text("x").Data(), B_BAD_DATA},
        {"a value longer than the data", 1,
         FlatBuilder().Field('RAWT', 1, "a", 0).UInt32(0xfffffff0).Text("xxxx").Data(), B_BAD_DATA},
        {"a variable value of no size", 1, FlatBuilder().Field('RAWT', 1, "a", 0).UInt32(0).Data(),
         B_BAD_DATA},
        {"a huge field count", 0xffffffff,
         FlatBuilder().Field('RAWT', 1, "a", 1).UInt32(1).Text("x").Data(), B_BAD_DATA},
        {"bytes after the last field", 0,
         FlatBuilder().Field('RAWT', 1, "a", 1).UInt32(1).Text("x").Data(), B_BAD_DATA},
        {"no values", 1, FlatBuilder().Field('RAWT', 0, "a", 1).UInt32(1).Data(), B_BAD_DATA},
        {"a name past the end", 1,
         FlatBuilder()
             .UInt32('RAWT')
             .UInt32(1)
             .UInt16(1000)
             .UInt8(1)
             .UInt8(0)
             .Text(std::string(20, 'a'))
             .Data(),
         B_BAD_DATA},
        {"a zero byte in the name", 1,
         FlatBuilder().Field('RAWT', 1, std::string("a\0b", 3), 1).UInt32(1).Text("x").Data(),
         B_BAD_DATA},
        {"two fields of one name", 2,
         FlatBuilder()
             .Field('RAWT', 1, "a", 1)
             .UInt32(1)
             .Text("x")
             .Field('RAWT', 1, "a", 1)
             .UInt32(1)
             .Text("y")
             .Data(),
         B_BAD_DATA},
        {"unknown field flags", 1,
         FlatBuilder().Field('RAWT', 1, "a", 3).UInt32(1).Text("x").Data(), B_BAD_DATA},
        {"a reserved byte set", 1,
         FlatBuilder().Field('RAWT', 1, "a", 1, 1).UInt32(1).Text("x").Data(), B_BAD_DATA},
        {"the wildcard type", 1,
         FlatBuilder().Field(B_ANY_TYPE, 1, "a", 1).UInt32(1).Text("x").Data(), B_BAD_DATA},
        {"a string without terminator", 1,
         FlatBuilder().Field(B_STRING_TYPE, 1, "s", 0).UInt32(2).Text("hi").Data(), B_BAD_DATA},
        {"a fixed-size string field", 1,
         FlatBuilder().Field(B_STRING_TYPE, 1, "s", 1).UInt32(3).Bytes("hi", 3).Data(), B_BAD_DATA},
        {"an int32 of three bytes", 1,
         FlatBuilder().Field(B_INT32_TYPE, 1, "n", 1).UInt32(3).Text("abc").Data(), B_BAD_DATA},
        {"a variable-size int32 field", 1,
         FlatBuilder().Field(B_INT32_TYPE, 1, "n", 0).UInt32(4).Text("abcd").Data(), B_BAD_DATA},
        {"a reference without terminator", 1,
         FlatBuilder()
             .Field(B_REF_TYPE, 1, "r", 0)
             .UInt32(14)
             .UInt32(1)
             .UInt32(2)
             .UInt32(0)
             .UInt8(1)
             .Text("f")
             .Data(),
         B_BAD_DATA},
        {"a reference with unknown flags", 1,
         FlatBuilder()
             .Field(B_REF_TYPE, 1, "r", 0)
             .UInt32(13)
             .UInt32(1)
             .UInt32(2)
             .UInt32(0)
             .UInt8(4)
             .Data(),
         B_BAD_DATA},
        {"a sound nested message", 1, nested_field(build_message('Innr', 0, {})), B_OK},
        {"a broken nested message", 1, nested_field(badInner), B_BAD_DATA},
        {"a nested message with a byte too many", 1, nested_field(longInner), B_BAD_DATA},
    };
    for (const Case& c : cases) {
        BMessage message('Keep');
        message.AddInt32("old", 1);
        EXPECT_EQ(unflatten(message, build_message('Test', c.fieldCount, c.fields)), c.status)
            << c.what;
        // Both outcomes are covered: a sound case leaves its one field in place of "old", a
        // rejected one leaves nothing.
        EXPECT_EQ(message.IsEmpty(), c.status != B_OK) << c.what;
    }
}

// levels messages, each nested in the next, built by hand.
std::vector<uint8> hand_nested(int levels)
{
    std::vector<uint8> message = build_message('Leaf', 0, {});
    // Works from the inside out, so the last message built is the outermost and the leaf lies
    // levels below it. Each round adds 41 bytes: 24 of header, 13 of field header with name, and 4
    // of size.
    for (int i = 0; i < levels; i++)
        message = build_message('Node', 1, nested_field(message));
    return message;
}

TEST(MessageFlattenTest, DeepNestingIsRejected)
{
    BMessage message;
    // 64 wrappers put the leaf exactly at the limit; one more is too deep, although every length
    // and checksum is right.
    EXPECT_EQ(unflatten(message, hand_nested(64)), B_OK);
    EXPECT_EQ(unflatten(message, hand_nested(65)), B_BAD_DATA);
    EXPECT_TRUE(message.IsEmpty());
    // Far past the limit, at 41024 bytes, the answer has to be the same error and not an exhausted
    // stack.
    EXPECT_EQ(unflatten(message, hand_nested(1000)), B_BAD_DATA);
}

} // namespace

namespace {

TEST(MessageFlattenTest, StreamsCarryMessagesBackToBack)
{
    BMessage first = small_message();
    BMessage second('Scnd');
    second.AddString("text", "after the first");
    BMallocIO stream;
    ssize_t written = 0;
    ASSERT_EQ(first.Flatten(&stream, &written), B_OK);
    EXPECT_EQ(written, first.FlattenedSize());
    ASSERT_EQ(second.Flatten(&stream), B_OK);
    // Writing left the position at the end, so reading must start over from the front.
    stream.Seek(0, SEEK_SET);

    BMessage read;
    ASSERT_EQ(read.Unflatten(&stream), B_OK);
    EXPECT_TRUE(same_message(read, first));
    // Works only if the first read consumed exactly its own message and left the stream at the
    // next signature.
    ASSERT_EQ(read.Unflatten(&stream), B_OK);
    EXPECT_TRUE(same_message(read, second));
    // Nothing is left to read. The failure also clears what the second read had put into the
    // message.
    EXPECT_NE(read.Unflatten(&stream), B_OK);
    EXPECT_TRUE(read.IsEmpty());
}

TEST(MessageFlattenTest, StreamsThatEndEarlyAreRejected)
{
    std::vector<char> bytes = flatten(small_message());
    // These stop before the header, inside it, right after it, and one byte before the end of the
    // body.
    for (size_t size : {size_t(0), size_t(10), size_t(24), bytes.size() - 1}) {
        BMemoryIO stream(bytes.data(), size);
        BMessage message('Keep');
        message.AddInt32("old", 1);
        EXPECT_NE(message.Unflatten(&stream), B_OK) << size;
        EXPECT_TRUE(message.IsEmpty()) << size;
    }

    // A header that claims far more than the stream holds.
    std::vector<uint8> hostile = build_message('Huge', 0, {});
    // The length becomes 0xffffffff, nearly 4 GiB, against a stream of 100 bytes. The claim has to
    // be refused with B_BAD_DATA.
    hostile[8] = hostile[9] = hostile[10] = hostile[11] = 0xff;
    hostile.resize(100, 0);
    BMemoryIO stream(hostile.data(), hostile.size());
    BMessage message;
    EXPECT_EQ(message.Unflatten(&stream), B_BAD_DATA);
}

} // namespace
