/*
 * Sets up a filter's criteria: a constructor given a command clears m_any_command, and whatever is
 * not passed keeps its default from the class.
 */
#include "MessageFilter.h"

BMessageFilter::BMessageFilter(uint32 what, filter_hook func)
    : m_what(what), m_any_command(false), m_hook(func)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, filter_hook func)
    : m_delivery(delivery), m_source(source), m_hook(func)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                               filter_hook func)
    : m_what(what), m_any_command(false), m_delivery(delivery), m_source(source), m_hook(func)
{
}

BMessageFilter::~BMessageFilter() = default;

filter_result BMessageFilter::Filter(BMessage* message, BHandler** target)
{
    (void)message;
    (void)target;
    // Lets the message through with its target unchanged; m_hook is not consulted here.
    return B_DISPATCH_MESSAGE;
}
