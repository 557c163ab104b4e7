#pragma once

class BList;

namespace BPrivate {

// Deletes every BMessageFilter of the list, then the list; nothing for null.
// The owner's lock is the caller's.
void delete_filter_list(BList* filters);

} // namespace BPrivate
