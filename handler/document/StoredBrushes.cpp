/*
 * Both routines work on a copy of the nested brushes message: listing walks the copy's fields, and
 * storing edits the copy and then puts it back in place of the old one. A brush is addressed by
 * field name and value index, so an index from a list goes stale once an earlier value of that
 * field is removed.
 */
#include "document/StoredBrushes.h"

#include <TypeConstants.h>

std::vector<StoredBrush> list_stored_brushes(const BMessage* preferences)
{
    std::vector<StoredBrush> brushes;
    BMessage stored;
    if (preferences == nullptr || preferences->FindMessage(STORED_BRUSHES_KEY, &stored) != B_OK)
        return brushes;
    char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    for (int32 field = 0; stored.GetInfo(B_MESSAGE_TYPE, field, &name, &type, &count) == B_OK;
         field++) {
        for (int32 index = 0; index < count; index++) {
            StoredBrush brush{name, index, BMessage()};
            if (stored.FindMessage(name, index, &brush.archive) == B_OK)
                brushes.push_back(std::move(brush));
        }
    }
    return brushes;
}

status_t store_brush(BMessage* preferences, const BMessage& archive, const char* name,
                     const StoredBrush* replaced)
{
    if (preferences == nullptr || name == nullptr)
        return B_BAD_VALUE;
    BMessage stored;
    if (preferences->FindMessage(STORED_BRUSHES_KEY, &stored) != B_OK)
        stored.MakeEmpty();
    if (replaced != nullptr) {
        // Taking out one value keeps the field's other brushes; the field
        // goes with its last value.
        type_code type = 0;
        int32 count = 0;
        // A brush that is no longer there removes nothing, and the archive is still added.
        if (stored.GetInfo(replaced->name.c_str(), &type, &count) == B_OK &&
            type == B_MESSAGE_TYPE && replaced->index >= 0 && replaced->index < count) {
            if (count == 1)
                stored.RemoveName(replaced->name.c_str());
            else
                stored.RemoveData(replaced->name.c_str(), replaced->index);
        }
    }
    // The preferences still hold the old message here, so a failed add loses nothing, the replaced
    // brush included.
    status_t status = stored.AddMessage(name, &archive);
    if (status != B_OK)
        return status;
    // Adding to an existing field would append a second value while the lookups read the first, so
    // the old field goes first.
    preferences->RemoveName(STORED_BRUSHES_KEY);
    return preferences->AddMessage(STORED_BRUSHES_KEY, &stored);
}
