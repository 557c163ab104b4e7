/*
 * Closes the value editor from the keyboard by catching its key-down messages before they are
 * dispatched.
 */
#include "widgets/QxValueEditorWindowFilter.h"

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Message.h>

QxValueEditorWindowFilter::QxValueEditorWindowFilter()
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE)
{
}

filter_result QxValueEditorWindowFilter::Filter(BMessage* message, BHandler**)
{
    if (message->what != B_KEY_DOWN)
        return B_DISPATCH_MESSAGE;
    int32 raw = 0;
    if (message->FindInt32("raw_char", &raw) != B_OK)
        return B_DISPATCH_MESSAGE;
    if (raw != B_TAB && raw != B_ENTER && raw != B_ESCAPE)
        return B_DISPATCH_MESSAGE;
    // Escape posts the same request as Return, so it keeps the typed text as well: the window's
    // Quit copies it back.
    if (Looper() != nullptr)
        Looper()->PostMessage(B_QUIT_REQUESTED);
    return B_SKIP_MESSAGE;
}
