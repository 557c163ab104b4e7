/*
 * Keeps the state that lets an object receive messages: a copied name, a registry token, a next
 * handler, a filter list and the looper it belongs to. Construction registers the token, and
 * set_looper later records each attach or detach in the registry and in the filters, so their
 * looper pointers follow the handler's. Unhandled messages pass along the next-handler links until
 * the last handler answers a waiting sender. The locking calls work on whichever looper the
 * handler has at that moment.
 */
#include "Handler.h"

#include <cstdlib>
#include <cstring>

#include <List.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>

#include "private/FilterLists.h"
#include "private/HandlerRegistry.h"
#include "private/Ports.h"

using BPrivate::HandlerRegistry;

namespace {

char* copy_name(const char* name)
{
    return name ? strdup(name) : nullptr;
}

} // namespace

BHandler::BHandler(const char* name) : m_name(copy_name(name))
{
    m_token = HandlerRegistry::AddHandler(this);
}

BHandler::BHandler(BMessage* archive) : BArchivable(archive)
{
    const char* name = nullptr;
    if (archive && archive->FindString("_name", &name) == B_OK)
        m_name = copy_name(name);
    m_token = HandlerRegistry::AddHandler(this);
}

BHandler::~BHandler()
{
    // A handler should leave its looper before it goes; if it did not, the
    // looper must not keep a dangling pointer.
    if (m_looper && m_looper != this)
        m_looper->RemoveHandler(this);
    // The token goes only after RemoveHandler above, because that call runs set_looper, which
    // still uses the token and the filter list.
    HandlerRegistry::Remove(m_token);
    BPrivate::delete_filter_list(m_filters);
    std::free(m_name);
}

BArchivable* BHandler::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BHandler"))
        return nullptr;
    return new BHandler(archive);
}

status_t BHandler::Archive(BMessage* archive, bool deep) const
{
    status_t status = BArchivable::Archive(archive, deep);
    if (status != B_OK)
        return status;
    // An unnamed handler stores no field, so its restored copy has a null name again rather than
    // an empty one.
    if (m_name)
        status = archive->AddString("_name", m_name);
    return status;
}

void BHandler::MessageReceived(BMessage* message)
{
    if (m_next) {
        m_next->MessageReceived(message);
        return;
    }
    // Nobody along the chain knew the message: a waiting sender is told so
    // instead of a bare B_NO_REPLY.
    if (message && message->IsSourceWaiting() && message->what != B_MESSAGE_NOT_UNDERSTOOD)
        message->SendReply(B_MESSAGE_NOT_UNDERSTOOD);
}

void BHandler::SetName(const char* name)
{
    std::free(m_name);
    m_name = copy_name(name);
}

void BHandler::SetNextHandler(BHandler* handler)
{
    // A handler linked to itself would make MessageReceived recurse without end.
    if (handler == this)
        return;
    m_next = handler;
}

void BHandler::AddFilter(BMessageFilter* filter)
{
    if (!filter)
        return;
    if (!m_filters)
        m_filters = new BList;
    m_filters->AddItem(filter);
    filter->m_looper = m_looper;
}

bool BHandler::RemoveFilter(BMessageFilter* filter)
{
    if (!m_filters || !m_filters->RemoveItem(filter))
        return false;
    filter->m_looper = nullptr;
    return true;
}

void BHandler::SetFilterList(BList* filters)
{
    // Setting the list already in place must do nothing, since the delete below would destroy the
    // list being kept. A null list just drops the old filters.
    if (filters == m_filters)
        return;
    BPrivate::delete_filter_list(m_filters);
    m_filters = filters;
    if (!m_filters)
        return;
    for (int32 index = 0; index < m_filters->CountItems(); index++)
        static_cast<BMessageFilter*>(m_filters->ItemAtFast(index))->m_looper = m_looper;
}

BList* BHandler::FilterList()
{
    return m_filters;
}

bool BHandler::LockLooper()
{
    return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
    BLooper* looper = m_looper;
    if (!looper)
        return B_BAD_VALUE;
    status_t status = looper->LockWithTimeout(timeout);
    if (status != B_OK)
        return status;
    // The handler may have moved while this thread waited for the lock.
    if (m_looper != looper) {
        // Releases the looper that was actually locked; m_looper is now another one or null, whose
        // lock this call never took.
        looper->Unlock();
        return B_MISMATCHED_VALUES;
    }
    return B_OK;
}

void BHandler::UnlockLooper()
{
    if (m_looper)
        m_looper->Unlock();
}

void BHandler::set_looper(BLooper* looper)
{
    m_looper = looper;
    HandlerRegistry::SetHandlerLooper(m_token, looper ? looper->Token() : -1);
    if (!m_filters)
        return;
    for (int32 index = 0; index < m_filters->CountItems(); index++)
        static_cast<BMessageFilter*>(m_filters->ItemAtFast(index))->m_looper = looper;
}
