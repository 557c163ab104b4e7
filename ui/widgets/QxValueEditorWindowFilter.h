#pragma once

// The key filter of the value editor (QxValueEditorWindow).
//
// Threads: runs on the editor window's thread, as its messages arrive.

#include <MessageFilter.h>

// Turns a key-down of Tab (9), Return (10) or Escape (27), by its int32
// "raw_char", into a quit request posted to the window; those keys go no
// further. Everything else passes.
class QxValueEditorWindowFilter : public BMessageFilter
{
public:
    QxValueEditorWindowFilter();
    filter_result Filter(BMessage* message, BHandler** target) override;
};
