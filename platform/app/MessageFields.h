#pragma once

// Private to the platform library: the field store behind BMessage.

#include <string>
#include <vector>

#include <SupportDefs.h>

namespace BPrivate {

// One named field: values of one type, kept back to back in one buffer in
// the byte form they have in a flattened message. Fixed-size fields hold
// values of one size; variable-size fields keep where each value starts.
struct MessageField
{
    std::string name;
    type_code type = 0;
    bool fixedSize = true;
    // Size of every value of a fixed-size field.
    size_t itemSize = 0;
    std::vector<uint8> bytes;
    // Start of each value of a variable-size field; a value ends where the
    // next one starts.
    std::vector<size_t> offsets;

    int32 Count() const;
    // The index-th value; index must be in range.
    const uint8* ItemAt(int32 index, size_t* size) const;
    // Sizes must suit the field: itemSize for fixed-size fields.
    void Append(const void* data, size_t size);
    void Replace(int32 index, const void* data, size_t size);
    void Remove(int32 index);
};

// The fields of one message in the order they were added. Lookup by name is
// linear: messages hold few fields.
class MessageFields
{
public:
    int32 CountFields() const { return (int32)m_fields.size(); }
    MessageField& FieldAt(int32 index) { return m_fields[index]; }
    const MessageField& FieldAt(int32 index) const { return m_fields[index]; }

    MessageField* Find(const char* name);
    const MessageField* Find(const char* name) const;
    // Appends an empty field; the name must not be in use.
    MessageField& Add(const char* name, size_t nameLength, type_code type, bool fixedSize,
                      size_t itemSize);
    void Remove(const MessageField* field);
    void Clear() { m_fields.clear(); }

    // How many levels of nested messages lie below this message: 0 when it
    // holds none.
    int32 NestingDepth() const;

private:
    std::vector<MessageField> m_fields;
};

} // namespace BPrivate
