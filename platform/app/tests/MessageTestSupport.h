#pragma once

#include <string>
#include <vector>

#include <Message.h>

// The flattened bytes of a message.
std::vector<char> flatten(const BMessage& message);
// Messages are equal when their flattened forms are.
bool same_message(const BMessage& a, const BMessage& b);

// Builds flattened messages byte by byte after the documented layout, so
// tests can make data that no BMessage would write.
class FlatBuilder
{
public:
    FlatBuilder& UInt8(uint8 value);
    FlatBuilder& UInt16(uint16 value);
    FlatBuilder& UInt32(uint32 value);
    FlatBuilder& Bytes(const void* data, size_t size);
    FlatBuilder& Text(const std::string& text) { return Bytes(text.data(), text.size()); }
    // A field header: type, count, name, flags and the reserved byte.
    FlatBuilder& Field(type_code type, uint32 count, const std::string& name, uint8 flags,
                       uint8 reserved = 0);
    const std::vector<uint8>& Data() const { return m_bytes; }

private:
    std::vector<uint8> m_bytes;
};

// A whole message around the given field bytes, with a correct length and
// checksum unless told otherwise.
std::vector<uint8> build_message(uint32 what, uint32 fieldCount, const std::vector<uint8>& fields,
                                 uint16 version = 1);
// Recomputes the checksum after a test changed the bytes on purpose.
void fix_checksum(std::vector<uint8>& message);
