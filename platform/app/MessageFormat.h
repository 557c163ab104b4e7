#pragma once

// Private to the platform library: the byte form of flattened messages and
// of the values they hold. The layout is described in MessageFormat.cpp.

#include <vector>

#include <sys/types.h>

#include <SupportDefs.h>

struct entry_ref;

namespace BPrivate {

class MessageFields;

// A flattened message may hold messages nested this many levels deep, so
// that reading hostile data cannot exhaust the stack.
constexpr int32 kMaxMessageNesting = 64;
constexpr size_t kMessageHeaderSize = 24;

// The size of each value of a type the platform knows: > 0 for fixed-size
// types, 0 for the variable-size ones (strings, messages, entry_refs), -1
// for every other type code, whose values are raw bytes.
ssize_t known_value_size(type_code type);

// Whether data is a sound value of the type: a string ends with its
// terminator, a message is a valid flattened message nested at most
// nestingBudget levels deep, a reference is a valid flattened reference.
status_t check_value(type_code type, const uint8* data, size_t size, int32 nestingBudget);

// Bytes of the flattened message, or of one of its fields.
uint64 flattened_size(const MessageFields* fields);
// Writes the flattened message; out holds flattened_size(fields) bytes.
void flatten_message(uint32 what, const MessageFields* fields, uint8* out);

// Reads a flattened message from data. The message's own length must not
// exceed size, and with exact must equal it. fields (when not null) gets the
// fields, depth (when not null) the nesting depth of what was read. On error
// fields may hold a part of the message; the caller discards it.
status_t unflatten_message(const uint8* data, size_t size, bool exact, int32 nestingBudget,
                           uint32* what, MessageFields* fields, int32* depth);

// The byte form of an entry_ref value.
std::vector<uint8> flatten_ref(const entry_ref& ref);
status_t unflatten_ref(const uint8* data, size_t size, entry_ref* ref);

} // namespace BPrivate
