/*
 * Declares the criteria and the hook that make up a message filter. Filtering is customised by
 * passing a filter_hook or by overriding Filter, and the result says whether the message goes on
 * or is skipped.
 */
#pragma once

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result
{
    B_SKIP_MESSAGE,
    B_DISPATCH_MESSAGE,
};

enum message_delivery
{
    B_ANY_DELIVERY,
    B_DROPPED_DELIVERY,
    B_PROGRAMMED_DELIVERY,
};

enum message_source
{
    B_ANY_SOURCE,
    B_REMOTE_SOURCE,
    B_LOCAL_SOURCE,
};

// Gets the filter as well, so one function can serve several filters.
typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

// A hook called with each incoming message before it is dispatched; it may
// change the target or skip the message.
class BMessageFilter
{
public:
    explicit BMessageFilter(uint32 what, filter_hook func = nullptr);
    BMessageFilter(message_delivery delivery, message_source source, filter_hook func = nullptr);
    BMessageFilter(message_delivery delivery, message_source source, uint32 what,
                   filter_hook func = nullptr);
    virtual ~BMessageFilter();

    virtual filter_result Filter(BMessage* message, BHandler** target);

    message_delivery MessageDelivery() const { return m_delivery; }
    message_source MessageSource() const { return m_source; }
    uint32 Command() const { return m_what; }
    // Tells a filter for any command from one for command 0, since Command() returns 0 for both.
    bool FiltersAnyCommand() const { return m_any_command; }
    BLooper* Looper() const { return m_looper; }

private:
    friend class BLooper;
    friend class BHandler;

    uint32 m_what = 0;
    bool m_any_command = true;
    message_delivery m_delivery = B_ANY_DELIVERY;
    message_source m_source = B_ANY_SOURCE;
    filter_hook m_hook = nullptr;
    // Null after construction; with no public setter, the friend classes above are the ones able
    // to change it.
    BLooper* m_looper = nullptr;
};
