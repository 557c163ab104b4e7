#pragma once

#include <string>
#include <vector>

#include <Message.h>
#include <SupportDefs.h>

// The brushes stored in the document handler's preferences: the nested
// message "Brushes" holds one message field per brush name, each value a
// brush profile's archive (DecayFunction::Archive). A name may hold several
// brushes (saving a new brush under a name in use adds a value).
//
// These routines read and change the preference message they are given; the
// caller holds the owner's preference lock around them.

#define STORED_BRUSHES_KEY "Brushes"

struct StoredBrush
{
    std::string name; // the field's name: the label of its menu items
    int32 index;      // the value's index in its field
    BMessage archive;
};

// Every stored brush, field by field and value by value; fields that hold
// something other than messages are skipped. Empty without "Brushes".
std::vector<StoredBrush> list_stored_brushes(const BMessage* preferences);

// Adds archive to "Brushes" under name (as a further value when the name is
// in use), making "Brushes" when there is none. With replaced (a brush of the
// list), that brush is removed first: only its own value, so that another
// brush of the same name stays. B_BAD_VALUE for a null preference message or
// name.
status_t store_brush(BMessage* preferences, const BMessage& archive, const char* name,
                     const StoredBrush* replaced);
