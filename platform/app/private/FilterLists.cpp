/*
 * Frees a list that owns its filters, the filters first because the list holds the pointers to
 * them.
 */
#include "FilterLists.h"

#include <List.h>
#include <MessageFilter.h>

namespace BPrivate {

void delete_filter_list(BList* filters)
{
    if (!filters)
        return;
    for (int32 index = 0; index < filters->CountItems(); index++)
        delete static_cast<BMessageFilter*>(filters->ItemAtFast(index));
    delete filters;
}

} // namespace BPrivate
