// BMessage::PrintToStream: a readable dump of a message on standard output.

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <Message.h>

#include "MessageFormat.h"

// Prints a what or type code as four quoted characters when every byte is printable, otherwise in
// hex. The high byte comes first, so 0x54455354 prints as 'TEST', while 0x00000001 has unprintable
// bytes and prints as 0x00000001.
static void print_code(uint32 code)
{
    char text[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    bool printable = true;
    // isprint is undefined for negative values other than EOF, and char may be signed, hence the
    // cast to unsigned char.
    for (int i = 0; i < 4; i++)
        printable = printable && std::isprint(static_cast<unsigned char>(text[i]));
    if (printable)
        std::printf("'%s'", text);
    else
        std::printf("0x%08" PRIx32, code);
}

// Copies the bytes out instead of casting the pointer, because a value inside message data need
// not be aligned for T.
template <typename T> static T read_value(const void* data)
{
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// Fixed-size cases read the full width of their type without looking at size, so data must really
// hold a value of that type. Only references and the byte dump use size.
static void print_value(type_code type, const void* data, ssize_t size)
{
    const uint8* bytes = static_cast<const uint8*>(data);
    switch (type) {
    case B_INT8_TYPE:
        std::printf("int8 %d", int(read_value<int8>(data)));
        return;
    case B_UINT8_TYPE:
        std::printf("uint8 %u", unsigned(read_value<uint8>(data)));
        return;
    case B_INT16_TYPE:
        std::printf("int16 %d", int(read_value<int16>(data)));
        return;
    case B_UINT16_TYPE:
        std::printf("uint16 %u", unsigned(read_value<uint16>(data)));
        return;
    // The hex form shows the bit pattern of negative values and flags: -1 prints as int32 -1
    // (0xffffffff).
    case B_INT32_TYPE: {
        int32 value = read_value<int32>(data);
        std::printf("int32 %" PRId32 " (0x%08" PRIx32 ")", value, uint32(value));
        return;
    }
    case B_UINT32_TYPE:
        std::printf("uint32 %" PRIu32, read_value<uint32>(data));
        return;
    case B_INT64_TYPE:
        std::printf("int64 %" PRId64, read_value<int64>(data));
        return;
    case B_UINT64_TYPE:
        std::printf("uint64 %" PRIu64, read_value<uint64>(data));
        return;
    case B_BOOL_TYPE:
        std::printf("bool %s", bytes[0] ? "true" : "false");
        return;
    case B_FLOAT_TYPE:
        std::printf("float %g", double(read_value<float>(data)));
        return;
    case B_DOUBLE_TYPE:
        std::printf("double %g", read_value<double>(data));
        return;
    // A point is two consecutive floats, x at byte 0 and y at byte 4. A rectangle continues the
    // same way up to byte 12.
    case B_POINT_TYPE:
        std::printf("BPoint(x:%g, y:%g)", double(read_value<float>(bytes)),
                    double(read_value<float>(bytes + 4)));
        return;
    case B_RECT_TYPE:
        std::printf("BRect(l:%g, t:%g, r:%g, b:%g)", double(read_value<float>(bytes)),
                    double(read_value<float>(bytes + 4)), double(read_value<float>(bytes + 8)),
                    double(read_value<float>(bytes + 12)));
        return;
    case B_RGB_COLOR_TYPE:
        std::printf("rgb_color(%u, %u, %u, %u)", bytes[0], bytes[1], bytes[2], bytes[3]);
        return;
    case B_POINTER_TYPE:
        std::printf("pointer %p", read_value<void*>(data));
        return;
    case B_MESSENGER_TYPE:
        std::printf("BMessenger(looper:%" PRId32 ", handler:%" PRId32 ")", read_value<int32>(bytes),
                    read_value<int32>(bytes + 4));
        return;
    // Prints up to the terminator and ignores size, so it relies on the string being stored with
    // its terminating zero.
    case B_STRING_TYPE:
        std::printf("string \"%s\"", static_cast<const char*>(data));
        return;
    // The reference is rebuilt from its flattened bytes. Its name and path may each be null, which
    // %s must not be given, so an empty string takes their place.
    case B_REF_TYPE: {
        entry_ref ref;
        if (BPrivate::unflatten_ref(bytes, size_t(size), &ref) == B_OK)
            std::printf("entry_ref(device:%" PRId32 ", directory:%" PRId64 ", \"%s\", \"%s\")",
                        ref.device, ref.directory, ref.name ? ref.name : "",
                        ref.directory_path ? ref.directory_path : "");
        return;
    }
    default:
        break;
    }
    // Types without a case of their own end here as a hex dump of at most 16 bytes. A value of 20
    // bytes shows the first 16 and then " ...".
    std::printf("%zd bytes:", size);
    const ssize_t shown = size < 16 ? size : 16;
    for (ssize_t i = 0; i < shown; i++)
        std::printf(" %02x", bytes[i]);
    if (shown < size)
        std::printf(" ...");
}

// Prints one line for each item of each field and calls itself for nested messages, with indent
// growing by 4 per level. The opening line is not indented, since for a nested message it follows
// the field's name on the same line.
static void print_message(const BMessage& message, int indent)
{
    std::printf("BMessage(");
    print_code(message.what);
    std::printf(") {\n");
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    // Walks the fields by index until GetInfo reports that there is no field i. Nothing changes
    // the message meanwhile, so the indexes stay put.
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        for (int32 item = 0; item < count; item++) {
            // With an empty string, %*s prints just the padding: indent + 4 spaces.
            std::printf("%*s%s[%" PRId32 "] ", indent + 4, "", name, item);
            if (type == B_MESSAGE_TYPE) {
                BMessage nested;
                if (message.FindMessage(name, item, &nested) == B_OK)
                    print_message(nested, indent + 4);
                // The nested dump has already ended its own line after the closing brace, so the
                // newline below is skipped.
                continue;
            }
            const void* data = nullptr;
            ssize_t size = 0;
            if (message.FindData(name, type, item, &data, &size) == B_OK) {
                // A type the platform doesn't know prints as bare bytes, so its code goes first.
                // Strings and references have size 0, not -1, and get no code.
                if (BPrivate::known_value_size(type) < 0) {
                    print_code(type);
                    std::printf(" ");
                }
                print_value(type, data, size);
            }
            std::printf("\n");
        }
    }
    std::printf("%*s}\n", indent, "");
}

void BMessage::PrintToStream() const
{
    print_message(*this, 0);
}
