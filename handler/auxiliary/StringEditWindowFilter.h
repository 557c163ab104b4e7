#pragma once

#include <MessageFilter.h>

// The key filter of the string editor: a key-down (B_KEY_DOWN) whose int32
// "raw_char" is 10 (Enter) posts TOVO_STRING_MODIFIED to the window, 27 (Escape) a quit
// request; those keys go no further. Every other message passes.
class StringEditWindowFilter : public BMessageFilter
{
public:
    StringEditWindowFilter();
    filter_result Filter(BMessage* message, BHandler** target) override;
};
