#pragma once

// Copying and comparing message fields of any type (the framework's own,
// also used by the document handler's tests).

#include <SupportDefs.h>

class BMessage;

// Appends every value of the field name of from to the field of that name in
// to (added with from's type and fixed-size flag). B_NAME_NOT_FOUND when from
// has no such field; on any other error to keeps what was copied so far.
status_t copy_message_field(const BMessage& from, const char* name, BMessage* to);

// Appends the value at index of the field name of from to to.
status_t copy_message_value(const BMessage& from, const char* name, int32 index, BMessage* to);

// Whether two messages hold fields of the same names, types and values, in
// any order of fields (what is compared too).
bool messages_are_equal(const BMessage& first, const BMessage& second);

// Whether every field of first is in second with the same type, count and
// bytes (second may hold more).
bool fields_are_contained(const BMessage& first, const BMessage& second);
