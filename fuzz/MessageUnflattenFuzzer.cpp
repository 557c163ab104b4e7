// Feeds arbitrary bytes to BMessage::Unflatten. Whatever it accepts must be
// readable field by field, must flatten back to exactly the bytes it came
// from, and must unflatten again to the same message.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <Message.h>

static std::vector<char> flatten(const BMessage& message)
{
    ssize_t size = message.FlattenedSize();
    if (size < 0)
        abort();
    std::vector<char> bytes(static_cast<size_t>(size));
    if (message.Flatten(bytes.data(), size) != B_OK)
        abort();
    return bytes;
}

// Reads every value, nested messages included, through the typed calls.
static void read_all(const BMessage& message)
{
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        if (count < 1)
            abort();
        for (int32 index = 0; index < count; index++) {
            const void* data = nullptr;
            ssize_t size = 0;
            if (message.FindData(name, type, index, &data, &size) != B_OK || size <= 0)
                abort();
            if (type == B_MESSAGE_TYPE) {
                BMessage nested;
                if (message.FindMessage(name, index, &nested) != B_OK)
                    abort();
                read_all(nested);
            } else if (type == B_REF_TYPE) {
                entry_ref ref;
                if (message.FindRef(name, index, &ref) != B_OK)
                    abort();
            } else if (type == B_STRING_TYPE) {
                const char* text = nullptr;
                if (message.FindString(name, index, &text) != B_OK ||
                    std::strlen(text) >= size_t(size))
                    abort();
            }
        }
    }
}

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
static uint32 read_uint32(const std::vector<char>& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        abort();
    uint32 value = 0;
    for (int i = 3; i >= 0; i--)
        value = value << 8 | uint8(bytes[offset + i]);
    return value;
}

// Marks the checksum bytes of the flattened message at offset and of the
// messages nested in it, walking the documented layout on its own.
static void mark_checksums(const std::vector<char>& bytes, size_t offset,
                           std::vector<bool>& checksum)
{
    for (size_t i = 12; i < 16; i++)
        checksum.at(offset + i) = true;
    uint32 fieldCount = read_uint32(bytes, offset + 20);
    size_t position = offset + 24;
    for (uint32 field = 0; field < fieldCount; field++) {
        uint32 type = read_uint32(bytes, position);
        uint32 count = read_uint32(bytes, position + 4);
        size_t nameLength = read_uint32(bytes, position + 8) & 0xffff;
        bool fixedSize = (uint8(bytes.at(position + 10)) & 1) != 0;
        position += 12 + nameLength;
        if (fixedSize) {
            position += 4 + size_t(count) * read_uint32(bytes, position);
            continue;
        }
        for (uint32 item = 0; item < count; item++) {
            uint32 size = read_uint32(bytes, position);
            position += 4;
            if (type == B_MESSAGE_TYPE)
                mark_checksums(bytes, position, checksum);
            position += size;
        }
    }
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BMessage message;
    if (message.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK) {
        if (!message.IsEmpty())
            abort();
        return 0;
    }
    read_all(message);

    // The format has one way to write each message, so what was accepted is
    // what flattening writes, up to the message's own length.
    std::vector<char> bytes = flatten(message);
    if (bytes.size() > size)
        abort();
    std::vector<bool> checksum(bytes.size(), false);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Checksums are not checked here, so the input's may be wrong.
    mark_checksums(bytes, 0, checksum);
#endif
    for (size_t i = 0; i < bytes.size(); i++) {
        if (!checksum[i] && bytes[i] != char(data[i]))
            abort();
    }

    BMessage again;
    if (again.Unflatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
        abort();
    if (flatten(again) != bytes || again.what != message.what)
        abort();
    BMessage copy(again);
    if (flatten(copy) != bytes)
        abort();
    return 0;
}
