// The byte form of a flattened message. Settings and documents are stored
// in it, so it must stay readable.
//
// All integers are little-endian and unaligned.
//
// Message: a 24-byte header, then the fields.
//   offset size
//    0      4   signature, the bytes 'T' 'v' 'M' 's'
//    4      2   version, 1
//    6      2   flags, 0 (none are defined yet)
//    8      4   length: bytes of the whole message, header included
//   12      4   CRC-32 (the one of zlib) of bytes 0..11 followed by bytes
//               16..length-1, so that no change of the data goes unseen
//   16      4   what
//   20      4   number of fields
//   24          the fields, back to back, in the order they were added
//
// Field:
//    0      4   type code
//    4      4   number of values, at least 1
//    8      2   name length in bytes; the name carries no terminator and
//               no zero byte, and names are unique within a message
//   10      1   flags: bit 0 set for a fixed-size field, the others 0
//   11      1   reserved, 0
//   12          the name
//   then, fixed size: the size of every value (4 bytes, at least 1), then
//   the values back to back; variable size: for each value its size
//   (4 bytes, at least 1) and its bytes.
//
// Values of the types the platform knows (any other type is raw bytes):
//   int8 .. uint64, float, double: their bytes; bool: one byte, non-zero
//   for true; BPoint: x, y as floats; BRect: left, top, right, bottom as
//   floats; rgb_color: red, green, blue, alpha; pointer: 8 bytes, meaningful
//   only in the process that wrote it; messenger: looper token, handler
//   token as int32; string: its bytes and the terminating zero; message: a
//   whole flattened message; entry_ref: device (int32), directory (int64),
//   a byte with bit 0 set when a name follows and bit 1 when a folder path
//   follows, then those texts, each with its terminating zero.
//   These types are fixed-size or variable-size as their kind is, with
//   exactly these sizes.
//
// A reader rejects anything else, and a message that is longer than the
// bytes it is given; bytes after the message's length are not read.
//
// Version rule: the version grows whenever a reader of the older version
// could misread new data; readers reject versions they do not know, and
// every later reader still reads version 1. New value types need no new
// version: a reader keeps a type it does not know as raw bytes.

#include "MessageFormat.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include <zlib.h>

#include <TypeConstants.h>

#include "MessageFields.h"

static_assert(std::endian::native == std::endian::little,
              "values are kept in memory in their flattened, little-endian form");

namespace BPrivate {

static const uint8 kSignature[4] = {'T', 'v', 'M', 's'};
static const uint16 kVersion = 1;
static const size_t kFieldHeaderSize = 12;
static const uint8 kFixedSizeFlag = 0x01;

namespace {

class Writer
{
public:
    explicit Writer(uint8* out) : m_out(out) {}

    void Bytes(const void* data, size_t size)
    {
        std::memcpy(m_out + m_position, data, size);
        m_position += size;
    }
    void UInt8(uint8 value) { Bytes(&value, 1); }
    void UInt16(uint16 value)
    {
        const uint8 bytes[2] = {uint8(value), uint8(value >> 8)};
        Bytes(bytes, 2);
    }
    void UInt32(uint32 value)
    {
        const uint8 bytes[4] = {uint8(value), uint8(value >> 8), uint8(value >> 16),
                                uint8(value >> 24)};
        Bytes(bytes, 4);
    }
    size_t Position() const { return m_position; }

private:
    uint8* m_out;
    size_t m_position = 0;
};

class Reader
{
public:
    Reader(const uint8* data, size_t size) : m_data(data), m_size(size) {}

    size_t Remaining() const { return m_size - m_position; }
    size_t Position() const { return m_position; }
    // The next size bytes, or null when fewer remain.
    const uint8* Bytes(size_t size)
    {
        if (size > Remaining())
            return nullptr;
        const uint8* bytes = m_data + m_position;
        m_position += size;
        return bytes;
    }
    bool UInt8(uint8* value)
    {
        const uint8* bytes = Bytes(1);
        if (bytes)
            *value = bytes[0];
        return bytes != nullptr;
    }
    bool UInt16(uint16* value)
    {
        const uint8* bytes = Bytes(2);
        if (bytes)
            *value = uint16(bytes[0] | bytes[1] << 8);
        return bytes != nullptr;
    }
    bool UInt32(uint32* value)
    {
        const uint8* bytes = Bytes(4);
        if (bytes)
            *value = uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 |
                     uint32(bytes[3]) << 24;
        return bytes != nullptr;
    }

private:
    const uint8* m_data;
    size_t m_size;
    size_t m_position = 0;
};

} // namespace

static uint32 message_checksum(const uint8* message, size_t length)
{
    uLong crc = crc32_z(0, nullptr, 0);
    crc = crc32_z(crc, message, 12);
    crc = crc32_z(crc, message + 16, length - 16);
    return uint32(crc);
}

static uint64 field_flattened_size(const MessageField& field)
{
    uint64 size = kFieldHeaderSize + field.name.size();
    if (field.fixedSize)
        return size + 4 + field.bytes.size();
    return size + 4 * uint64(field.offsets.size()) + field.bytes.size();
}

uint64 flattened_size(const MessageFields* fields)
{
    uint64 size = kMessageHeaderSize;
    if (!fields)
        return size;
    for (int32 i = 0; i < fields->CountFields(); i++)
        size += field_flattened_size(fields->FieldAt(i));
    return size;
}

void flatten_message(uint32 what, const MessageFields* fields, uint8* out)
{
    uint64 length = flattened_size(fields);
    Writer writer(out);
    writer.Bytes(kSignature, 4);
    writer.UInt16(kVersion);
    writer.UInt16(0);
    writer.UInt32(uint32(length));
    writer.UInt32(0);
    writer.UInt32(what);
    writer.UInt32(fields ? uint32(fields->CountFields()) : 0);
    for (int32 i = 0; fields && i < fields->CountFields(); i++) {
        const MessageField& field = fields->FieldAt(i);
        writer.UInt32(field.type);
        writer.UInt32(uint32(field.Count()));
        writer.UInt16(uint16(field.name.size()));
        writer.UInt8(field.fixedSize ? kFixedSizeFlag : 0);
        writer.UInt8(0);
        writer.Bytes(field.name.data(), field.name.size());
        if (field.fixedSize) {
            writer.UInt32(uint32(field.itemSize));
            writer.Bytes(field.bytes.data(), field.bytes.size());
            continue;
        }
        for (int32 item = 0; item < field.Count(); item++) {
            size_t size = 0;
            const uint8* data = field.ItemAt(item, &size);
            writer.UInt32(uint32(size));
            writer.Bytes(data, size);
        }
    }
    uint32 crc = message_checksum(out, writer.Position());
    Writer(out + 12).UInt32(crc);
}

static status_t read_field(Reader& reader, int32 nestingBudget, MessageFields* fields,
                           std::unordered_set<std::string_view>& names, int32* depth)
{
    uint32 type = 0;
    uint32 count = 0;
    uint16 nameLength = 0;
    uint8 flags = 0;
    uint8 reserved = 0;
    if (!reader.UInt32(&type) || !reader.UInt32(&count) || !reader.UInt16(&nameLength) ||
        !reader.UInt8(&flags) || !reader.UInt8(&reserved))
        return B_BAD_DATA;
    if (count == 0 || count > uint32(INT32_MAX) || (flags & ~kFixedSizeFlag) != 0 ||
        reserved != 0 || type == B_ANY_TYPE)
        return B_BAD_DATA;
    const char* name = reinterpret_cast<const char*>(reader.Bytes(nameLength));
    if (!name || std::memchr(name, 0, nameLength) != nullptr)
        return B_BAD_DATA;
    if (!names.insert(std::string_view(name, nameLength)).second)
        return B_BAD_DATA;

    bool fixedSize = (flags & kFixedSizeFlag) != 0;
    ssize_t knownSize = known_value_size(type);
    if (knownSize >= 0 && fixedSize != (knownSize > 0))
        return B_BAD_DATA;

    if (fixedSize) {
        uint32 itemSize = 0;
        if (!reader.UInt32(&itemSize) || itemSize == 0)
            return B_BAD_DATA;
        if (knownSize > 0 && itemSize != uint64(knownSize))
            return B_BAD_DATA;
        // 64-bit product: a hostile count times size cannot wrap around.
        uint64 total = uint64(count) * itemSize;
        if (total > reader.Remaining())
            return B_BAD_DATA;
        const uint8* values = reader.Bytes(size_t(total));
        if (fields) {
            MessageField& field = fields->Add(name, nameLength, type, true, itemSize);
            field.bytes.assign(values, values + total);
        }
        return B_OK;
    }

    // Each value costs at least 5 bytes of input, so nothing below allocates
    // more than the input can justify.
    if (uint64(count) * 5 > reader.Remaining())
        return B_BAD_DATA;
    MessageField* field = fields ? &fields->Add(name, nameLength, type, false, 0) : nullptr;
    for (uint32 i = 0; i < count; i++) {
        uint32 size = 0;
        if (!reader.UInt32(&size) || size == 0)
            return B_BAD_DATA;
        const uint8* value = reader.Bytes(size);
        if (!value)
            return B_BAD_DATA;
        if (type == B_MESSAGE_TYPE) {
            uint32 what = 0;
            int32 childDepth = 0;
            status_t status = unflatten_message(value, size, true, nestingBudget - 1, &what,
                                                nullptr, &childDepth);
            if (status != B_OK)
                return B_BAD_DATA;
            *depth = max_c(*depth, childDepth + 1);
        } else if (check_value(type, value, size, nestingBudget - 1) != B_OK) {
            return B_BAD_DATA;
        }
        if (field)
            field->Append(value, size);
    }
    return B_OK;
}

status_t unflatten_message(const uint8* data, size_t size, bool exact, int32 nestingBudget,
                           uint32* what, MessageFields* fields, int32* depth)
{
    if (size >= 4 && std::memcmp(data, kSignature, 4) != 0)
        return B_NOT_A_MESSAGE;
    if (size < kMessageHeaderSize)
        return B_BAD_DATA;
    if (nestingBudget < 0)
        return B_BAD_DATA;
    Reader header(data + 4, kMessageHeaderSize - 4);
    uint16 version = 0;
    uint16 flags = 0;
    uint32 length = 0;
    uint32 crc = 0;
    uint32 fieldCount = 0;
    header.UInt16(&version);
    header.UInt16(&flags);
    header.UInt32(&length);
    header.UInt32(&crc);
    header.UInt32(what);
    header.UInt32(&fieldCount);
    if (version != kVersion)
        return B_UNSUPPORTED;
    if (flags != 0 || length < kMessageHeaderSize || length > size || (exact && length != size))
        return B_BAD_DATA;
    bool checksumMatches = message_checksum(data, length) == crc;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Random changes would almost never pass the checksum, so a fuzzer would
    // never get past it into the parser; the unit tests cover the checksum.
    checksumMatches = true;
#endif
    if (!checksumMatches)
        return B_BAD_DATA;

    Reader reader(data + kMessageHeaderSize, length - kMessageHeaderSize);
    if (uint64(fieldCount) * (kFieldHeaderSize + 5) > reader.Remaining())
        return B_BAD_DATA;
    std::unordered_set<std::string_view> names;
    names.reserve(fieldCount);
    int32 nesting = 0;
    for (uint32 i = 0; i < fieldCount; i++) {
        status_t status = read_field(reader, nestingBudget, fields, names, &nesting);
        if (status != B_OK)
            return status;
    }
    if (reader.Remaining() != 0)
        return B_BAD_DATA;
    if (depth)
        *depth = nesting;
    return B_OK;
}

} // namespace BPrivate
