/*
 * Keeps a command code together with an optional table of named, typed value arrays, and turns the
 * pair into bytes and back. The table is null until a value is added, so the code here treats a
 * null table and one with zero fields alike. Reads by name go through lookup_field or
 * lookup_value, which give bad names, types and indexes their own status codes. Writes end in
 * add_value or replace_value, after the bytes have been checked. A nested message is held as
 * flattened bytes in a field: adding one flattens it, finding one parses it again.
 */
#include "Message.h"

#include <cstring>
#include <vector>

#include "MessageFields.h"
#include "MessageFormat.h"

using BPrivate::MessageField;
using BPrivate::MessageFields;

// Fields are created on the first Add, so messages that carry only a command
// cost no allocation.

BMessage::BMessage() : what(0) {}

BMessage::BMessage(uint32 command) : what(command) {}

// m_delivery is not in the initializer list and starts out null, so the copy has no sender and
// awaits no reply.
BMessage::BMessage(const BMessage& other) : what(other.what)
{
    // A table that exists but holds no fields is not copied; the new message gets a null table
    // instead.
    if (other.m_fields && other.m_fields->CountFields() > 0)
        m_fields = std::make_unique<MessageFields>(*other.m_fields);
}

// Defined in this source because unique_ptr needs the full MessageFields type to delete it, and
// the header only forward-declares that class.
BMessage::~BMessage() = default;

BMessage& BMessage::operator=(const BMessage& other)
{
    // Without this early return, assigning a message to itself would clear its own m_delivery
    // further down.
    if (this == &other)
        return *this;
    what = other.what;
    // The new table is complete before the old one is released. If copying throws, the old fields
    // are still there, although what has already changed.
    if (other.m_fields && other.m_fields->CountFields() > 0)
        m_fields = std::make_unique<MessageFields>(*other.m_fields);
    else
        m_fields.reset();
    // The copy is a new message: it was not delivered to anyone.
    m_delivery.reset();
    return *this;
}

static const MessageField* find_field(const MessageFields* fields, const char* name)
{
    // A null table or null name simply counts as not found. lookup_field tests the name first, so
    // that it can report a null name differently from a missing one.
    return fields && name ? fields->Find(name) : nullptr;
}

// The field of that name and type (B_ANY_TYPE matches every type).
static status_t lookup_field(const MessageFields* fields, const char* name, type_code type,
                             const MessageField** found)
{
    if (!name)
        return B_BAD_VALUE;
    const MessageField* field = find_field(fields, name);
    if (!field)
        return B_NAME_NOT_FOUND;
    // The type is compared only once the name is known to exist. *found is written on success
    // alone.
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    *found = field;
    return B_OK;
}

static status_t lookup_value(const MessageFields* fields, const char* name, type_code type,
                             int32 index, const MessageField** found)
{
    status_t status = lookup_field(fields, name, type, found);
    if (status != B_OK)
        return status;
    // Valid indexes run from 0 to Count() - 1: with three values, both -1 and 3 give B_BAD_INDEX.
    // *found is already set by then, so callers must go by the status, not the pointer.
    if (index < 0 || index >= (*found)->Count())
        return B_BAD_INDEX;
    return B_OK;
}

// Appends a value already checked against its type.
static status_t add_value(std::unique_ptr<MessageFields>& fields, const char* name, type_code type,
                          const void* data, size_t size, bool isFixedSize)
{
    size_t nameLength = std::strlen(name);
    // Names may have at most 65535 bytes. Rename applies the same limit, so no path here lets a
    // longer one in.
    if (nameLength > UINT16_MAX)
        return B_BAD_VALUE;
    ssize_t knownSize = BPrivate::known_value_size(type);
    // A type with a known positive size is always fixed, and a known size of zero makes the field
    // variable. Only a negative result lets the caller's isFixedSize decide. With a known size of
    // 4, passing false still gives a fixed-size field.
    bool fixedSize = knownSize >= 0 ? knownSize > 0 : isFixedSize;
    if (!fields)
        fields = std::make_unique<MessageFields>();
    MessageField* field = fields->Find(name);
    if (field) {
        // The first value settles type, fixedness and item size for the whole field. After a first
        // fixed value of 4 bytes, an 8-byte one is refused with B_BAD_VALUE, and isFixedSize has
        // no effect on later adds.
        if (field->type != type)
            return B_BAD_TYPE;
        if (field->fixedSize && field->itemSize != size)
            return B_BAD_VALUE;
        // Counts and indexes are int32, so one more value could no longer be numbered.
        if (field->Count() == INT32_MAX)
            return B_NO_MEMORY;
    } else {
        field = &fields->Add(name, nameLength, type, fixedSize, size);
    }
    field->Append(data, size);
    return B_OK;
}

static status_t replace_value(MessageFields* fields, const char* name, type_code type, int32 index,
                              const void* data, size_t size)
{
    const MessageField* found = nullptr;
    status_t status = lookup_value(fields, name, type, index, &found);
    if (status != B_OK)
        return status;
    // The lookup helpers return const fields, but the table passed in here is not const, so the
    // cast only restores access the caller already has.
    MessageField* field = const_cast<MessageField*>(found);
    // Values in a fixed-size field share one length, so the replacement must match it. In a
    // variable-size field the new value may be longer or shorter.
    if (field->fixedSize && size != field->itemSize)
        return B_BAD_VALUE;
    field->Replace(index, data, size);
    return B_OK;
}

status_t BMessage::GetInfo(type_code typeRequested, int32 index, char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
    if (index < 0)
        return B_BAD_INDEX;
    int32 matched = 0;
    for (int32 i = 0; m_fields && i < m_fields->CountFields(); i++) {
        const MessageField& field = m_fields->FieldAt(i);
        if (typeRequested != B_ANY_TYPE && field.type != typeRequested)
            continue;
        // matched counts the fields of the wanted type seen so far. For index 2, the first two
        // matches compare 0 and 1 with 2 and are skipped; the third compares 2 with 2 and is
        // reported.
        if (matched++ < index)
            continue;
        // This points into the field's own string, and the cast only serves the signature. Callers
        // must not write through it.
        if (nameFound)
            *nameFound = const_cast<char*>(field.name.c_str());
        if (typeFound)
            *typeFound = field.type;
        if (countFound)
            *countFound = field.Count();
        return B_OK;
    }
    // No match at all gives B_BAD_TYPE, which an empty message returns even for B_ANY_TYPE.
    // B_BAD_INDEX means the type occurs, but not that often.
    return matched == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
    const MessageField* field = nullptr;
    status_t status = lookup_field(m_fields.get(), name, B_ANY_TYPE, &field);
    if (status != B_OK)
        return status;
    if (typeFound)
        *typeFound = field->type;
    if (countFound)
        *countFound = field->Count();
    return B_OK;
}

// Differs from the count overload only in the last pointer's type, so a literal nullptr there is
// ambiguous. Leaving the argument out picks the count overload.
status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
    const MessageField* field = nullptr;
    status_t status = lookup_field(m_fields.get(), name, B_ANY_TYPE, &field);
    if (status != B_OK)
        return status;
    if (typeFound)
        *typeFound = field->type;
    if (fixedSize)
        *fixedSize = field->fixedSize;
    return B_OK;
}

// Counts fields, not values: a name holding ten values adds one.
int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (int32 i = 0; m_fields && i < m_fields->CountFields(); i++) {
        if (type == B_ANY_TYPE || m_fields->FieldAt(i).type == type)
            count++;
    }
    return count;
}

bool BMessage::IsEmpty() const
{
    // Testing the pointer is not enough, since RemoveData and RemoveName can leave a table with no
    // fields. The command code plays no part.
    return !m_fields || m_fields->CountFields() == 0;
}

status_t BMessage::Rename(const char* oldName, const char* newName)
{
    if (!oldName || !newName)
        return B_BAD_VALUE;
    MessageField* field = m_fields ? m_fields->Find(oldName) : nullptr;
    if (!field)
        return B_NAME_NOT_FOUND;
    // Must come before the in-use test, which would find this same field and refuse a rename that
    // changes nothing.
    if (field->name == newName)
        return B_OK;
    if (m_fields->Find(newName))
        return B_NAME_IN_USE;
    if (std::strlen(newName) > UINT16_MAX)
        return B_BAD_VALUE;
    field->name = newName;
    return B_OK;
}

ssize_t BMessage::FlattenedSize() const
{
    // The size is worked out in 64 bits so that a total above the 32-bit limit can be noticed. The
    // error code is negative, which is how callers tell it from a size.
    uint64 size = BPrivate::flattened_size(m_fields.get());
    // The format counts its length in 32 bits.
    return size > UINT32_MAX ? ssize_t(B_BAD_VALUE) : ssize_t(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    ssize_t needed = FlattenedSize();
    if (needed < 0)
        return status_t(needed);
    if (!buffer || size < needed)
        return B_BAD_VALUE;
    BPrivate::flatten_message(what, m_fields.get(), reinterpret_cast<uint8*>(buffer));
    return B_OK;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size)
{
    // The old values are freed before parsing, so buffer must not point into this message, as a
    // pointer from FindData would.
    m_fields.reset();
    if (!buffer || size < 0)
        return B_BAD_VALUE;
    // Parsing fills a separate table and a local command, so a buffer that fails halfway leaves no
    // partial fields behind. m_delivery is not touched, unlike in assignment.
    auto fields = std::make_unique<MessageFields>();
    uint32 command = 0;
    status_t status =
        BPrivate::unflatten_message(reinterpret_cast<const uint8*>(buffer), size_t(size), false,
                                    BPrivate::kMaxMessageNesting, &command, fields.get(), nullptr);
    if (status != B_OK)
        return status;
    what = command;
    if (fields->CountFields() > 0)
        m_fields = std::move(fields);
    return B_OK;
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 /*count*/)
{
    // Zero-length values are refused, so a stored value has at least one byte. The count argument
    // is ignored.
    if (!name || !data || numBytes <= 0)
        return B_BAD_VALUE;
    // B_ANY_TYPE is the wildcard of the lookups and cannot be the type of a stored field.
    if (type == B_ANY_TYPE)
        return B_BAD_TYPE;
    // The value will sit one level inside this message, so it may use one nesting level less than
    // the maximum.
    status_t status = BPrivate::check_value(type, static_cast<const uint8*>(data), size_t(numBytes),
                                            BPrivate::kMaxMessageNesting - 1);
    if (status != B_OK)
        return status;
    return add_value(m_fields, name, type, data, size_t(numBytes), isFixedSize);
}

status_t BMessage::RemoveData(const char* name, int32 index)
{
    const MessageField* found = nullptr;
    status_t status = lookup_value(m_fields.get(), name, B_ANY_TYPE, index, &found);
    if (status != B_OK)
        return status;
    MessageField* field = const_cast<MessageField*>(found);
    field->Remove(index);
    // Dropping the field with its last value means that later lookups give B_NAME_NOT_FOUND rather
    // than B_BAD_INDEX, and that the name can be added again with another type.
    if (field->Count() == 0)
        m_fields->Remove(field);
    return B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
    const MessageField* field = nullptr;
    status_t status = lookup_field(m_fields.get(), name, B_ANY_TYPE, &field);
    if (status != B_OK)
        return status;
    m_fields->Remove(field);
    return B_OK;
}

status_t BMessage::MakeEmpty()
{
    // The command code and the delivery state stay as they are.
    m_fields.reset();
    return B_OK;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
    if (!data || !numBytes)
        return B_BAD_VALUE;
    const MessageField* field = nullptr;
    status_t status = lookup_value(m_fields.get(), name, type, index, &field);
    if (status != B_OK)
        return status;
    size_t size = 0;
    *data = field->ItemAt(index, &size);
    *numBytes = ssize_t(size);
    return B_OK;
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
    if (!data || numBytes <= 0)
        return B_BAD_VALUE;
    // type may be B_ANY_TYPE, so the stored field is looked up first and its real type is used to
    // check the new bytes. replace_value then repeats the lookup and tests the size.
    const MessageField* field = nullptr;
    status_t status = lookup_value(m_fields.get(), name, type, index, &field);
    if (status != B_OK)
        return status;
    status = BPrivate::check_value(field->type, static_cast<const uint8*>(data), size_t(numBytes),
                                   BPrivate::kMaxMessageNesting - 1);
    if (status != B_OK)
        return status;
    return replace_value(m_fields.get(), name, field->type, index, data, size_t(numBytes));
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    const MessageField* field = nullptr;
    return lookup_value(m_fields.get(), name, type, index, &field) == B_OK;
}

// A flattened copy of message, refused when nesting it one level deeper
// would take it past what Unflatten accepts.
static status_t flatten_nested(const BMessage* message, std::vector<char>* bytes)
{
    if (!message)
        return B_BAD_VALUE;
    ssize_t size = message->FlattenedSize();
    if (size < 0)
        return status_t(size);
    bytes->resize(size_t(size));
    status_t status = message->Flatten(bytes->data(), size);
    if (status != B_OK)
        return status;
    int32 depth = 0;
    uint32 command = 0;
    // Runs only for its status: no table is passed, and command and depth are discarded. Any
    // failure becomes B_BAD_VALUE.
    status = BPrivate::unflatten_message(reinterpret_cast<const uint8*>(bytes->data()),
                                         bytes->size(), true, BPrivate::kMaxMessageNesting - 1,
                                         &command, nullptr, &depth);
    return status == B_OK ? B_OK : B_BAD_VALUE;
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
    if (!name)
        return B_BAD_VALUE;
    std::vector<char> bytes;
    status_t status = flatten_nested(message, &bytes);
    if (status != B_OK)
        return status;
    // Goes straight to add_value, as flatten_nested has already checked the bytes. Since they are
    // a separate copy, a message can be added to itself.
    return add_value(m_fields, name, B_MESSAGE_TYPE, bytes.data(), bytes.size(), false);
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
    return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
    const MessageField* field = nullptr;
    // Checked before the costly flattening, so a missing field is reported even when message is
    // null. field itself is not used again.
    status_t status = lookup_value(m_fields.get(), name, B_MESSAGE_TYPE, index, &field);
    if (status != B_OK)
        return status;
    std::vector<char> bytes;
    status = flatten_nested(message, &bytes);
    if (status != B_OK)
        return status;
    return replace_value(m_fields.get(), name, B_MESSAGE_TYPE, index, bytes.data(), bytes.size());
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
    return FindMessage(name, 0, message);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
    if (!message)
        return B_BAD_VALUE;
    const MessageField* field = nullptr;
    status_t status = lookup_value(m_fields.get(), name, B_MESSAGE_TYPE, index, &field);
    if (status != B_OK)
        return status;
    size_t size = 0;
    const uint8* data = field->ItemAt(index, &size);
    // The fields are parsed into a table of their own, so on failure the caller's message keeps
    // its contents.
    auto fields = std::make_unique<MessageFields>();
    uint32 command = 0;
    status = BPrivate::unflatten_message(data, size, true, BPrivate::kMaxMessageNesting, &command,
                                         fields.get(), nullptr);
    if (status != B_OK)
        return status;
    // message may be this very message: data is not used past this point.
    message->what = command;
    message->m_fields = fields->CountFields() > 0 ? std::move(fields) : nullptr;
    message->m_delivery.reset();
    return B_OK;
}

bool BMessage::HasMessage(const char* name, int32 index) const
{
    return HasData(name, B_MESSAGE_TYPE, index);
}
