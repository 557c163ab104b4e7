// The values of the types the platform knows, in their flattened form.

#include <cstring>

#include <EntryRef.h>
#include <TypeConstants.h>

#include "MessageFormat.h"

namespace BPrivate {

// The flags tell a null string from an empty one: null has no flag and no bytes, while an empty
// string has its flag and a single terminator byte.
static const uint8 kRefHasName = 0x01;
static const uint8 kRefHasPath = 0x02;
// device, directory and the flags byte.
static const size_t kRefHeaderSize = 4 + 8 + 1;

ssize_t known_value_size(type_code type)
{
    switch (type) {
    case B_INT8_TYPE:
    case B_UINT8_TYPE:
    case B_BOOL_TYPE:
        return 1;
    case B_INT16_TYPE:
    case B_UINT16_TYPE:
        return 2;
    case B_INT32_TYPE:
    case B_UINT32_TYPE:
    case B_FLOAT_TYPE:
    case B_RGB_COLOR_TYPE:
        return 4;
    case B_INT64_TYPE:
    case B_UINT64_TYPE:
    case B_DOUBLE_TYPE:
    case B_POINTER_TYPE:
    // A messenger is stored as two int32 tokens and a point as two floats, hence 8 bytes each.
    case B_MESSENGER_TYPE:
    case B_POINT_TYPE:
        return 8;
    case B_RECT_TYPE:
        return 16;
    // Zero marks a known type whose length varies. Callers tell it from -1, so the two must stay
    // distinct.
    case B_STRING_TYPE:
    case B_MESSAGE_TYPE:
    case B_REF_TYPE:
        return 0;
    default:
        return -1;
    }
}

// Fixed-size types need only the exact size. The others are checked by content, and parsing errors
// are all reported as B_BAD_VALUE.
status_t check_value(type_code type, const uint8* data, size_t size, int32 nestingBudget)
{
    ssize_t knownSize = known_value_size(type);
    if (knownSize > 0)
        return size == size_t(knownSize) ? B_OK : B_BAD_VALUE;
    switch (type) {
    case B_STRING_TYPE:
        // The size test comes first because data[size - 1] would read out of bounds for an empty
        // value.
        return size > 0 && data[size - 1] == 0 ? B_OK : B_BAD_VALUE;
    case B_MESSAGE_TYPE: {
        uint32 what = 0;
        // Passing no fields only validates the message, and exact rejects trailing bytes.
        return unflatten_message(data, size, true, nestingBudget, &what, nullptr, nullptr) == B_OK
                   ? B_OK
                   : B_BAD_VALUE;
    }
    case B_REF_TYPE:
        return unflatten_ref(data, size, nullptr) == B_OK ? B_OK : B_BAD_VALUE;
    default:
        return size > 0 ? B_OK : B_BAD_VALUE;
    }
}

static void append(std::vector<uint8>& out, const void* data, size_t size)
{
    const uint8* bytes = static_cast<const uint8*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Writes device, directory and flags, then the name and the path if present, each with its
// terminator. A reference with the name "a" and no path takes 13 + 2 = 15 bytes. The parts are
// appended one by one, so no struct padding gets into the bytes.
std::vector<uint8> flatten_ref(const entry_ref& ref)
{
    std::vector<uint8> out;
    append(out, &ref.device, 4);
    append(out, &ref.directory, 8);
    out.push_back(uint8((ref.name ? kRefHasName : 0) | (ref.directory_path ? kRefHasPath : 0)));
    if (ref.name)
        append(out, ref.name, std::strlen(ref.name) + 1);
    if (ref.directory_path)
        append(out, ref.directory_path, std::strlen(ref.directory_path) + 1);
    return out;
}

// The text at data, with its terminator inside the size bytes; its length
// with the terminator, or 0 when there is none.
static size_t text_length(const uint8* data, size_t size)
{
    const void* end = std::memchr(data, 0, size);
    return end ? static_cast<const uint8*>(end) - data + 1 : 0;
}

// Checks the whole layout before it builds anything; a null ref asks for the check alone. The name
// must be read before the path, as its length decides where the path starts.
status_t unflatten_ref(const uint8* data, size_t size, entry_ref* ref)
{
    if (size < kRefHeaderSize)
        return B_BAD_DATA;
    // The flags byte follows 4 bytes of device and 8 of directory.
    uint8 flags = data[12];
    if ((flags & ~(kRefHasName | kRefHasPath)) != 0)
        return B_BAD_DATA;
    size_t position = kRefHeaderSize;
    const char* name = nullptr;
    const char* path = nullptr;
    if (flags & kRefHasName) {
        // The search is limited to the bytes that remain, so a string without a terminator is
        // rejected instead of being read past the end. It also handles zero remaining bytes,
        // giving length 0.
        size_t length = text_length(data + position, size - position);
        if (length == 0)
            return B_BAD_DATA;
        name = reinterpret_cast<const char*>(data + position);
        position += length;
    }
    if (flags & kRefHasPath) {
        size_t length = text_length(data + position, size - position);
        if (length == 0)
            return B_BAD_DATA;
        path = reinterpret_cast<const char*>(data + position);
        position += length;
    }
    // Every byte must be accounted for, so data after the last string is an error.
    if (position != size)
        return B_BAD_DATA;
    if (!ref)
        return B_OK;

    // Built in a local first, so *ref keeps its old value when setting a string fails.
    entry_ref result;
    std::memcpy(&result.device, data, 4);
    std::memcpy(&result.directory, data + 4, 8);
    if (result.set_name(name) != B_OK || result.set_directory_path(path) != B_OK)
        return B_NO_MEMORY;
    *ref = result;
    return B_OK;
}

} // namespace BPrivate
