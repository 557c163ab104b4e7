/*
 * Makes message bytes for the tests in two ways, by flattening a BMessage or by assembling the
 * layout by hand with FlatBuilder. build_message writes header and fields first and then lets
 * fix_checksum fill in the checksum, which has to come last because it covers everything else.
 */
#include "MessageTestSupport.h"

#include <zlib.h>

// Gives an empty vector on failure, which no success can give, since even an empty message takes
// 24 bytes.
std::vector<char> flatten(const BMessage& message)
{
    ssize_t size = message.FlattenedSize();
    if (size < 0)
        return {};
    std::vector<char> bytes(static_cast<size_t>(size));
    if (message.Flatten(bytes.data(), size) != B_OK)
        return {};
    return bytes;
}

bool same_message(const BMessage& a, const BMessage& b)
{
    return flatten(a) == flatten(b);
}

FlatBuilder& FlatBuilder::UInt8(uint8 value)
{
    m_bytes.push_back(value);
    return *this;
}

FlatBuilder& FlatBuilder::UInt16(uint16 value)
{
    // Low byte first on any machine: 0x0102 becomes 02 01.
    m_bytes.push_back(uint8(value));
    m_bytes.push_back(uint8(value >> 8));
    return *this;
}

FlatBuilder& FlatBuilder::UInt32(uint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(uint8(value >> shift));
    return *this;
}

FlatBuilder& FlatBuilder::Bytes(const void* data, size_t size)
{
    const uint8* bytes = static_cast<const uint8*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return *this;
}

FlatBuilder& FlatBuilder::Field(type_code type, uint32 count, const std::string& name, uint8 flags,
                                uint8 reserved)
{
    return UInt32(type)
        .UInt32(count)
        .UInt16(uint16(name.size()))
        .UInt8(flags)
        .UInt8(reserved)
        .Text(name);
}

void fix_checksum(std::vector<uint8>& message)
{
    uLong crc = crc32_z(0, nullptr, 0);
    // Skips bytes 12 to 15, where the checksum itself is stored, so the message must have at least
    // 16 bytes.
    crc = crc32_z(crc, message.data(), 12);
    crc = crc32_z(crc, message.data() + 16, message.size() - 16);
    for (int i = 0; i < 4; i++)
        message[12 + i] = uint8(crc >> (8 * i));
}

std::vector<uint8> build_message(uint32 what, uint32 fieldCount, const std::vector<uint8>& fields,
                                 uint16 version)
{
    FlatBuilder builder;
    builder.Text("TvMs").UInt16(version).UInt16(0);
    builder.UInt32(uint32(24 + fields.size())).UInt32(0).UInt32(what).UInt32(fieldCount);
    builder.Bytes(fields.data(), fields.size());
    std::vector<uint8> message = builder.Data();
    fix_checksum(message);
    return message;
}
