#pragma once

#include <optional>

#include <Message.h>

namespace BPrivate {

// What an invoker's Invoke sends before its own fields: a copy of message,
// else of the invoker's standing message, with "when" (now) and "source".
// Empty when there is neither. The invoker's lock is the caller's.
std::optional<BMessage> invoke_message(const BMessage* message, const BMessage* standing,
                                       const void* source);

} // namespace BPrivate
