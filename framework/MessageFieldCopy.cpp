/*
 * Handles message fields as raw bytes, so nothing here depends on what a type means. Copying a
 * field repeats the single-value copy for each index, while equality combines two cheap checks
 * with the one-way containment test.
 */
#include "MessageFieldCopy.h"

#include <cstring>

#include <Message.h>

status_t copy_message_value(const BMessage& from, const char* name, int32 index, BMessage* to)
{
    type_code type = 0;
    bool fixedSize = true;
    status_t status = from.GetInfo(name, &type, &fixedSize);
    if (status != B_OK)
        return status;
    // FindData points data into from's own storage, so it is not freed here; AddData makes the
    // copy that to keeps.
    const void* data = nullptr;
    ssize_t size = 0;
    status = from.FindData(name, type, index, &data, &size);
    if (status != B_OK)
        return status;
    return to->AddData(name, type, data, size, fixedSize);
}

status_t copy_message_field(const BMessage& from, const char* name, BMessage* to)
{
    type_code type = 0;
    int32 count = 0;
    status_t status = from.GetInfo(name, &type, &count);
    if (status != B_OK)
        return status;
    for (int32 index = 0; index < count; index++) {
        status = copy_message_value(from, name, index, to);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}

bool fields_are_contained(const BMessage& first, const BMessage& second)
{
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 field = 0; first.GetInfo(B_ANY_TYPE, field, &name, &type, &count) == B_OK; field++) {
        type_code otherType = 0;
        int32 otherCount = 0;
        // Once the counts agree, the loop below can use one index for both messages.
        if (second.GetInfo(name, &otherType, &otherCount) != B_OK || otherType != type ||
            otherCount != count)
            return false;
        for (int32 index = 0; index < count; index++) {
            const void* data = nullptr;
            const void* otherData = nullptr;
            ssize_t size = 0;
            ssize_t otherSize = 0;
            // The sizes must match before memcmp runs, or it could read past the end of the
            // shorter value.
            if (first.FindData(name, type, index, &data, &size) != B_OK ||
                second.FindData(name, type, index, &otherData, &otherSize) != B_OK ||
                size != otherSize || std::memcmp(data, otherData, size_t(size)) != 0)
                return false;
        }
    }
    return true;
}

bool messages_are_equal(const BMessage& first, const BMessage& second)
{
    // Names are unique within a message, so containment one way is enough when the counts agree:
    // if both have 3 names and all 3 of first are in second, second has none left over.
    return first.what == second.what &&
           first.CountNames(B_ANY_TYPE) == second.CountNames(B_ANY_TYPE) &&
           fields_are_contained(first, second);
}
