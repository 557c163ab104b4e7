/*
 * Stores the values of message fields as packed bytes and finds, adds, replaces and removes them.
 * A fixed-size value is located by multiplying its index by the item size, a variable-size one
 * through a table of start offsets that each edit must keep in step with the buffer. Index and
 * size rules are only asserted, so callers have to meet them. Fields sit in a vector, so a pointer
 * or reference to one may dangle after another is added or removed.
 */
#include "MessageFields.h"

#include <cassert>
#include <cstring>
#include <functional>

#include <TypeConstants.h>

#include "MessageFormat.h"

namespace BPrivate {

int32 MessageField::Count() const
{
    // A field fresh from its defaults is fixed-size with itemSize 0, which must not reach the
    // division.
    if (fixedSize)
        return itemSize == 0 ? 0 : (int32)(bytes.size() / itemSize);
    return (int32)offsets.size();
}

const uint8* MessageField::ItemAt(int32 index, size_t* size) const
{
    assert(index >= 0 && index < Count());
    if (fixedSize) {
        *size = itemSize;
        return bytes.data() + (size_t)index * itemSize;
    }
    size_t start = offsets[index];
    // The last value has no successor and ends with the buffer: offsets {0, 4} over 10 bytes give
    // value 1 a size of 6.
    size_t end = (size_t)index + 1 < offsets.size() ? offsets[index + 1] : bytes.size();
    *size = end - start;
    return bytes.data() + start;
}

void MessageField::Append(const void* data, size_t size)
{
    assert(!fixedSize || size == itemSize);
    const uint8* source = static_cast<const uint8*>(data);
    // std::less orders pointers into unrelated buffers too, which a plain < does not promise.
    std::less<const uint8*> before;
    if (!before(source, bytes.data()) && before(source, bytes.data() + bytes.size())) {
        // A value of this very field: growing the buffer would move it.
        std::vector<uint8> copy(source, source + size);
        Append(copy.data(), size);
        return;
    }
    // Must precede the insert: the old end of the buffer is where the new value starts.
    if (!fixedSize)
        offsets.push_back(bytes.size());
    bytes.insert(bytes.end(), source, source + size);
}

void MessageField::Replace(int32 index, const void* data, size_t size)
{
    assert(index >= 0 && index < Count());
    const uint8* source = static_cast<const uint8*>(data);
    size_t oldSize = 0;
    uint8* target = const_cast<uint8*>(ItemAt(index, &oldSize));
    if (size == oldSize) {
        // data may point into this field (a value copied onto another).
        std::memmove(target, source, size);
        return;
    }
    assert(!fixedSize);
    // Copied before the erase, which would shift or overwrite a source lying in this buffer.
    std::vector<uint8> value(source, source + size);
    size_t start = offsets[index];
    bytes.erase(bytes.begin() + start, bytes.begin() + start + oldSize);
    bytes.insert(bytes.begin() + start, value.begin(), value.end());
    // Later values move by the size difference: with offsets {0, 3, 8}, replacing value 0 by 5
    // bytes gives {0, 5, 10}.
    for (size_t i = index + 1; i < offsets.size(); i++)
        offsets[i] = offsets[i] - oldSize + size;
}

void MessageField::Remove(int32 index)
{
    assert(index >= 0 && index < Count());
    size_t size = 0;
    size_t start = ItemAt(index, &size) - bytes.data();
    bytes.erase(bytes.begin() + start, bytes.begin() + start + size);
    if (fixedSize)
        return;
    offsets.erase(offsets.begin() + index);
    // After the erase, index names the value that followed: removing value 1 from {0, 3, 8} leaves
    // {0, 8}, then {0, 3}.
    for (size_t i = index; i < offsets.size(); i++)
        offsets[i] -= size;
}

MessageField* MessageFields::Find(const char* name)
{
    for (MessageField& field : m_fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

const MessageField* MessageFields::Find(const char* name) const
{
    return const_cast<MessageFields*>(this)->Find(name);
}

MessageField& MessageFields::Add(const char* name, size_t nameLength, type_code type,
                                 bool fixedSize, size_t itemSize)
{
    MessageField& field = m_fields.emplace_back();
    // Takes nameLength bytes, so the name needs no terminator.
    field.name.assign(name, nameLength);
    field.type = type;
    field.fixedSize = fixedSize;
    field.itemSize = fixedSize ? itemSize : 0;
    return field;
}

void MessageFields::Remove(const MessageField* field)
{
    assert(field >= m_fields.data() && field < m_fields.data() + m_fields.size());
    // The distance from the first element is the index; later fields move down and keep their
    // order.
    m_fields.erase(m_fields.begin() + (field - m_fields.data()));
}

// Parses nested values without building their fields. A message whose only child holds no messages
// gives 0 + 1 = 1.
int32 MessageFields::NestingDepth() const
{
    int32 depth = 0;
    for (const MessageField& field : m_fields) {
        if (field.type != B_MESSAGE_TYPE)
            continue;
        for (int32 i = 0; i < field.Count(); i++) {
            size_t size = 0;
            const uint8* item = field.ItemAt(i, &size);
            uint32 what = 0;
            int32 childDepth = 0;
            // Nested values were checked when they were added.
            if (unflatten_message(item, size, true, kMaxMessageNesting, &what, nullptr,
                                  &childDepth) == B_OK)
                depth = max_c(depth, childDepth + 1);
        }
    }
    return depth;
}

} // namespace BPrivate
