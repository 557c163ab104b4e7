/*
 * Catches Enter and Escape before the text field sees them and posts the matching message to the
 * window, which acts on it after the filter has returned.
 */
#include "auxiliary/StringEditWindowFilter.h"

#include <Looper.h>
#include <Message.h>

#include "auxiliary/StringEditWindow.h"

StringEditWindowFilter::StringEditWindowFilter() : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE) {}

filter_result StringEditWindowFilter::Filter(BMessage* message, BHandler**)
{
    if (message->what != B_KEY_DOWN)
        return B_DISPATCH_MESSAGE;
    // A key-down without "raw_char" gives 0 and passes.
    const int32 key = message->GetInt32("raw_char", 0);
    BLooper* looper = Looper();
    if (key == 10) {
        if (looper != nullptr)
            looper->PostMessage(TOVO_STRING_MODIFIED);
        return B_SKIP_MESSAGE;
    }
    if (key == 27) {
        if (looper != nullptr)
            looper->PostMessage(B_QUIT_REQUESTED);
        return B_SKIP_MESSAGE;
    }
    return B_DISPATCH_MESSAGE;
}
