/*
 * Prepares the stamped copy of a message that an invocation sends.
 */
#include "private/InvokeMessages.h"

#include <OS.h>

namespace BPrivate {

std::optional<BMessage> invoke_message(const BMessage* message, const BMessage* standing,
                                       const void* source)
{
    const BMessage* base = message ? message : standing;
    if (base == nullptr)
        return std::nullopt;
    // Stamping a copy keeps repeated calls from piling up fields in the caller's message.
    std::optional<BMessage> copy(*base);
    copy->AddInt64("when", system_time());
    copy->AddPointer("source", source);
    return copy;
}

} // namespace BPrivate
