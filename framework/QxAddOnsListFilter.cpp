/*
 * Sorts key presses before a view sees them: folder commands are posted and run later, typed
 * characters go to TypeAhead() at once, and other keys reach the list as usual.
 */
#include "QxAddOnsListFilter.h"

#include <cctype>

#include <Message.h>
#include <OS.h>
#include <Window.h>

#include "QxAddOnsWindow.h"

QxAddOnsListFilter::QxAddOnsListFilter() : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_KEY_DOWN)
{
}

filter_result QxAddOnsListFilter::Filter(BMessage* message, BHandler**)
{
    auto* window = dynamic_cast<QxAddOnsWindow*>(Looper());
    if (window == nullptr || message->what != B_KEY_DOWN)
        return B_DISPATCH_MESSAGE;
    int32 raw = message->GetInt32("raw_char", 0);
    // Shortcuts (Ctrl held) belong to the menus.
    if (message->GetInt32("modifiers", 0) & (B_CONTROL_KEY | B_COMMAND_KEY))
        return B_DISPATCH_MESSAGE;
    if (raw == '[') {
        window->PostMessage(QX_COLLAPSE_ALL);
        return B_SKIP_MESSAGE;
    }
    if (raw == ']') {
        window->PostMessage(QX_EXPAND_ALL);
        return B_SKIP_MESSAGE;
    }
    // The bound limits isalpha() to ASCII; a raw value of 233 passes on.
    if (raw == ' ' || (raw < 128 && std::isalpha(raw))) {
        int64 when = 0;
        // Both times are microseconds since boot, so TypeAhead() can compare either with the last
        // key's.
        if (message->FindInt64("when", &when) != B_OK)
            when = system_time();
        window->TypeAhead((char)raw, when);
        return B_SKIP_MESSAGE;
    }
    return B_DISPATCH_MESSAGE;
}
