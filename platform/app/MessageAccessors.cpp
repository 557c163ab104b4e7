// The typed Add, Find, Replace and Has operations of BMessage, all through
// its raw-data operations, the shortcuts that return a default, and the
// drop point a dropped message carries.

#include <cstring>
#include <vector>

#include <Message.h>
#include <Messenger.h>

#include "MessageFormat.h"

namespace {

// The flattened byte form of each fixed-size value.
template <typename T> struct ValueCodec
{
    // The general codec copies the value's memory as it stands, which serves the integers, floats
    // and pointers. That equals the stored form only on a little-endian machine, which
    // MessageFormat.cpp asserts at compile time. The size follows sizeof(T), so a type with
    // padding or internal pointers needs its own specialization.
    static constexpr size_t kSize = sizeof(T);
    static void Encode(const T& value, uint8* out) { std::memcpy(out, &value, sizeof(T)); }
    // Values lie back to back in a byte buffer, so the input may be unaligned for T; memcpy copes
    // with that where a cast and a dereference would not.
    static void Decode(const uint8* in, T* value) { std::memcpy(value, in, sizeof(T)); }
};

// The stored size is fixed at one byte whatever sizeof(bool) is. Decode compares with zero instead
// of copying the byte, because a bool whose memory holds, say, 2 is undefined behaviour; here 2
// simply reads as true.
template <> struct ValueCodec<bool>
{
    static constexpr size_t kSize = 1;
    static void Encode(bool value, uint8* out) { out[0] = value ? 1 : 0; }
    static void Decode(const uint8* in, bool* value) { *value = in[0] != 0; }
};

// The coordinates are copied one by one, so the stored bytes depend on neither the layout of the
// class nor any padding. Byte offsets 0 and 4 hold x and y, and Encode and Decode must agree on
// them.
template <> struct ValueCodec<BPoint>
{
    static constexpr size_t kSize = 8;
    static void Encode(const BPoint& point, uint8* out)
    {
        std::memcpy(out, &point.x, 4);
        std::memcpy(out + 4, &point.y, 4);
    }
    static void Decode(const uint8* in, BPoint* point)
    {
        std::memcpy(&point->x, in, 4);
        std::memcpy(&point->y, in + 4, 4);
    }
};

// Four 4-byte floats in the order left, top, right, bottom. Stored messages rely on this order, so
// changing it here would make old rectangles read back with their sides swapped.
template <> struct ValueCodec<BRect>
{
    static constexpr size_t kSize = 16;
    static void Encode(const BRect& rect, uint8* out)
    {
        std::memcpy(out, &rect.left, 4);
        std::memcpy(out + 4, &rect.top, 4);
        std::memcpy(out + 8, &rect.right, 4);
        std::memcpy(out + 12, &rect.bottom, 4);
    }
    static void Decode(const uint8* in, BRect* rect)
    {
        std::memcpy(&rect->left, in, 4);
        std::memcpy(&rect->top, in + 4, 4);
        std::memcpy(&rect->right, in + 8, 4);
        std::memcpy(&rect->bottom, in + 12, 4);
    }
};

// The channels are written by name, so the stored order stays red, green, blue, alpha even if the
// struct orders its members differently.
template <> struct ValueCodec<rgb_color>
{
    static constexpr size_t kSize = 4;
    static void Encode(const rgb_color& color, uint8* out)
    {
        out[0] = color.red;
        out[1] = color.green;
        out[2] = color.blue;
        out[3] = color.alpha;
    }
    static void Decode(const uint8* in, rgb_color* color)
    {
        *color = rgb_color{in[0], in[1], in[2], in[3]};
    }
};

// A messenger is stored as its two tokens, not as an object. Decode reads both into locals first
// and then lets FromTokens build a new messenger from them.
template <> struct ValueCodec<BMessenger>
{
    static constexpr size_t kSize = 8;
    static void Encode(const BMessenger& messenger, uint8* out)
    {
        int32 looper = messenger.LooperToken();
        int32 handler = messenger.HandlerToken();
        std::memcpy(out, &looper, 4);
        std::memcpy(out + 4, &handler, 4);
    }
    static void Decode(const uint8* in, BMessenger* messenger)
    {
        int32 looper = 0;
        int32 handler = 0;
        std::memcpy(&looper, in, 4);
        std::memcpy(&handler, in + 4, 4);
        *messenger = BMessenger::FromTokens(looper, handler);
    }
};

// T is deduced from the value and picks both the codec and the buffer size, so the byte count
// handed to AddData matches what Encode wrote. For a BRect that is 16 bytes.
template <typename T>
status_t add_fixed(BMessage* message, const char* name, type_code type, const T& value)
{
    uint8 bytes[ValueCodec<T>::kSize];
    ValueCodec<T>::Encode(value, bytes);
    return message->AddData(name, type, bytes, sizeof(bytes), true);
}

// On failure the function returns before Decode, so the caller's value keeps what it held; the Get
// shortcuts depend on this. The number of bytes decoded comes from the codec, not from size,
// because the message format gives each of these types one exact size.
template <typename T>
status_t find_fixed(const BMessage* message, const char* name, type_code type, int32 index,
                    T* value)
{
    if (!value)
        return B_BAD_VALUE;
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = message->FindData(name, type, index, &data, &size);
    if (status != B_OK)
        return status;
    ValueCodec<T>::Decode(static_cast<const uint8*>(data), value);
    return B_OK;
}

// The counterpart of add_fixed for an existing value. It passes no fixed-size flag, since that
// property was settled when the field was created.
template <typename T>
status_t replace_fixed(BMessage* message, const char* name, type_code type, int32 index,
                       const T& value)
{
    uint8 bytes[ValueCodec<T>::kSize];
    ValueCodec<T>::Encode(value, bytes);
    return message->ReplaceData(name, type, index, bytes, sizeof(bytes));
}

} // namespace

// Generates the six accessors of one fixed-size type; the overloads without an index use index 0.
// InType is what callers pass in and OutType what they get back. They select separate codecs, so
// the assertion makes sure that what Add writes has the length Find reads. A new type needs a line
// below, the declarations in Message.h and, unless a plain memory copy suits it, a ValueCodec
// specialization.
#define DEFINE_FIXED_VALUE(Name, InType, OutType, typeCode)                                        \
    static_assert(ValueCodec<InType>::kSize == ValueCodec<OutType>::kSize);                        \
    status_t BMessage::Add##Name(const char* name, InType value)                                   \
    {                                                                                              \
        return add_fixed(this, name, typeCode, value);                                             \
    }                                                                                              \
    status_t BMessage::Find##Name(const char* name, OutType* value) const                          \
    {                                                                                              \
        return find_fixed(this, name, typeCode, 0, value);                                         \
    }                                                                                              \
    status_t BMessage::Find##Name(const char* name, int32 index, OutType* value) const             \
    {                                                                                              \
        return find_fixed(this, name, typeCode, index, value);                                     \
    }                                                                                              \
    status_t BMessage::Replace##Name(const char* name, InType value)                               \
    {                                                                                              \
        return replace_fixed(this, name, typeCode, 0, value);                                      \
    }                                                                                              \
    status_t BMessage::Replace##Name(const char* name, int32 index, InType value)                  \
    {                                                                                              \
        return replace_fixed(this, name, typeCode, index, value);                                  \
    }                                                                                              \
    bool BMessage::Has##Name(const char* name, int32 index) const                                  \
    {                                                                                              \
        return HasData(name, typeCode, index);                                                     \
    }

DEFINE_FIXED_VALUE(Rect, BRect, BRect, B_RECT_TYPE)
DEFINE_FIXED_VALUE(Point, BPoint, BPoint, B_POINT_TYPE)
DEFINE_FIXED_VALUE(Int8, int8, int8, B_INT8_TYPE)
DEFINE_FIXED_VALUE(UInt8, uint8, uint8, B_UINT8_TYPE)
DEFINE_FIXED_VALUE(Int16, int16, int16, B_INT16_TYPE)
DEFINE_FIXED_VALUE(UInt16, uint16, uint16, B_UINT16_TYPE)
DEFINE_FIXED_VALUE(Int32, int32, int32, B_INT32_TYPE)
DEFINE_FIXED_VALUE(UInt32, uint32, uint32, B_UINT32_TYPE)
DEFINE_FIXED_VALUE(Int64, int64, int64, B_INT64_TYPE)
DEFINE_FIXED_VALUE(UInt64, uint64, uint64, B_UINT64_TYPE)
DEFINE_FIXED_VALUE(Bool, bool, bool, B_BOOL_TYPE)
DEFINE_FIXED_VALUE(Float, float, float, B_FLOAT_TYPE)
DEFINE_FIXED_VALUE(Double, double, double, B_DOUBLE_TYPE)
DEFINE_FIXED_VALUE(Color, rgb_color, rgb_color, B_RGB_COLOR_TYPE)
DEFINE_FIXED_VALUE(Pointer, const void*, void*, B_POINTER_TYPE)
DEFINE_FIXED_VALUE(Messenger, BMessenger, BMessenger, B_MESSENGER_TYPE)

status_t BMessage::AddString(const char* name, const char* string)
{
    if (!string)
        return B_BAD_VALUE;
    // The terminating zero is stored too, so "abc" takes 4 bytes and an empty string 1, which
    // meets the format's minimum of one byte per value. The last argument marks the field as
    // variable-size, so strings of different lengths can share it.
    return AddData(name, B_STRING_TYPE, string, ssize_t(std::strlen(string) + 1), false);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
    return FindString(name, 0, string);
}

// The result points into the message instead of being a copy, so it must not be freed or used
// after the field changes. It reads as a C string because the terminating zero is part of the
// stored value.
status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    if (!string)
        return B_BAD_VALUE;
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = FindData(name, B_STRING_TYPE, index, &data, &size);
    if (status != B_OK)
        return status;
    *string = static_cast<const char*>(data);
    return B_OK;
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
    return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (!string)
        return B_BAD_VALUE;
    // The new text may differ in length from the old one, as the field is variable-size; the zero
    // is counted again as in AddString.
    return ReplaceData(name, B_STRING_TYPE, index, string, ssize_t(std::strlen(string) + 1));
}

bool BMessage::HasString(const char* name, int32 index) const
{
    return HasData(name, B_STRING_TYPE, index);
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (!ref)
        return B_BAD_VALUE;
    // An entry_ref has texts of varying length, so it is serialized into a temporary buffer and
    // added as a variable-size value. The buffer lives until this function returns.
    std::vector<uint8> bytes = BPrivate::flatten_ref(*ref);
    return AddData(name, B_REF_TYPE, bytes.data(), ssize_t(bytes.size()), false);
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
    return FindRef(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    if (!ref)
        return B_BAD_VALUE;
    const void* data = nullptr;
    ssize_t size = 0;
    status_t status = FindData(name, B_REF_TYPE, index, &data, &size);
    if (status != B_OK)
        return status;
    // Unlike the fixed-size decoders, this step can fail, so its status becomes the result:
    // finding the field is not enough for success.
    return BPrivate::unflatten_ref(static_cast<const uint8*>(data), size_t(size), ref);
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
    return ReplaceRef(name, 0, ref);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (!ref)
        return B_BAD_VALUE;
    std::vector<uint8> bytes = BPrivate::flatten_ref(*ref);
    return ReplaceData(name, B_REF_TYPE, index, bytes.data(), ssize_t(bytes.size()));
}

bool BMessage::HasRef(const char* name, int32 index) const
{
    return HasData(name, B_REF_TYPE, index);
}

// The status is ignored on purpose: a failed FindString leaves value at the default. The returned
// pointer therefore belongs either to the message or to the caller's default, and its lifetime
// follows accordingly.
const char* BMessage::GetString(const char* name, const char* defaultValue) const
{
    const char* value = defaultValue;
    FindString(name, &value);
    return value;
}

// A field of another type also yields the default. With a default of 5, a name that holds a string
// gives 5, while a stored 0 gives 0.
int32 BMessage::GetInt32(const char* name, int32 defaultValue) const
{
    int32 value = defaultValue;
    FindInt32(name, &value);
    return value;
}

float BMessage::GetFloat(const char* name, float defaultValue) const
{
    float value = defaultValue;
    FindFloat(name, &value);
    return value;
}

// A stored false is returned as false even when the default is true; only a failed find falls back
// to the default.
bool BMessage::GetBool(const char* name, bool defaultValue) const
{
    bool value = defaultValue;
    FindBool(name, &value);
    return value;
}

// The drop point and offset that the drop on a native window added.
bool BMessage::WasDropped() const
{
    return HasPoint("_drop_point_");
}

// Both lookups ignore their status. Without a drop the result is a default-constructed point and
// offset keeps the caller's value, so ask WasDropped first when the difference matters.
BPoint BMessage::DropPoint(BPoint* offset) const
{
    BPoint point;
    FindPoint("_drop_point_", &point);
    if (offset != nullptr)
        FindPoint("_drop_offset_", offset);
    return point;
}
