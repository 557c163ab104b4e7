/*
 * Turns the Escape key into a quit request: the filter posts it to its own looper and swallows the
 * key, while other keys are dispatched as usual.
 */
#include "QxCloseOnEscape.h"

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Window.h>

void QxCloseOnEscape(BWindow* window)
{
    window->AddCommonFilter(new BMessageFilter(
        B_KEY_DOWN, [](BMessage* message, BHandler**, BMessageFilter* filter) -> filter_result {
            if (message->GetInt32("raw_char", 0) != B_ESCAPE)
                return B_DISPATCH_MESSAGE;
            filter->Looper()->PostMessage(B_QUIT_REQUESTED);
            return B_SKIP_MESSAGE;
        }));
}
