/*
 * Covers a looper's life outside its running loop: setup and teardown, posting, the handler list,
 * common filters and locking. Most state sits in a LooperState, while the queue and lock sit in a
 * reference-counted port that can outlive the looper. Posting turns the target into a pair of
 * tokens, and the handler is looked up again from its token at dispatch. The handler and filter
 * methods take no lock themselves, so their callers must hold it.
 */
#include "Looper.h"

#include <unistd.h>

#include <algorithm>

#include <List.h>
#include <Message.h>
#include <MessageFilter.h>
#include <Messenger.h>

#include "private/FilterLists.h"
#include "private/HandlerRegistry.h"
#include "private/LooperState.h"
#include "private/MessageDelivery.h"
#include "private/Ports.h"

using BPrivate::delete_filter_list;
using BPrivate::HandlerRegistry;
using BPrivate::LooperPort;
using BPrivate::LooperState;

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity) : BHandler(name)
{
    init_looper(priority, portCapacity);
}

BLooper::BLooper(BMessage* archive) : BHandler(archive)
{
    int32 capacity = B_LOOPER_PORT_DEFAULT_CAPACITY;
    if (archive)
        archive->FindInt32("_port_cap", &capacity);
    init_looper(B_NORMAL_PRIORITY, capacity);
}

void BLooper::init_looper(int32 priority, int32 capacity)
{
    m_state = std::make_unique<LooperState>();
    m_state->priority = priority;
    // Zero or a negative capacity falls back to the default: an archived -5 becomes 200, while 50
    // stays 50.
    m_state->capacity = capacity > 0 ? capacity : B_LOOPER_PORT_DEFAULT_CAPACITY;
    m_state->port = std::make_shared<LooperPort>(m_state->capacity);
    m_state->handlers.push_back(this);
    set_looper(this);
    HandlerRegistry::AddLooper(this, Token(), m_state->port);
    m_state->port->Lock().Acquire(B_INFINITE_TIMEOUT);
}

BLooper::~BLooper()
{
    // When Quit() has already stopped the thread, thread_ended makes the stop_thread call below
    // return at once. The looper's own thread is excluded because it cannot wait for itself.
    LooperState& state = *m_state;
    // Deleted without Quit(): its thread must not dispatch into a looper
    // that is going away.
    if (state.running && !state.on_current_thread && find_thread(nullptr) != state.thread)
        stop_thread();
    delete_queued();
    HandlerRegistry::RemoveLooper(this, Token());
    // Detaches the handlers directly instead of through RemoveHandler, which would erase from the
    // vector while this loop walks it.
    for (BHandler* handler : state.handlers) {
        if (handler == this)
            continue;
        handler->set_looper(nullptr);
        if (handler->NextHandler() == this)
            handler->SetNextHandler(nullptr);
    }
    state.handlers.clear();
    set_looper(nullptr);
    delete_filter_list(state.common_filters);
    state.common_filters = nullptr;
    state.port->Lock().MarkGone();
}

BArchivable* BLooper::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BLooper"))
        return nullptr;
    return new BLooper(archive);
}

status_t BLooper::Archive(BMessage* archive, bool deep) const
{
    status_t status = BHandler::Archive(archive, deep);
    if (status != B_OK)
        return status;
    // The priority is not stored, so a restored looper runs at B_NORMAL_PRIORITY.
    return archive->AddInt32("_port_cap", m_state->capacity);
}

status_t BLooper::PostMessage(uint32 command)
{
    BMessage message(command);
    return post(&message, nullptr, nullptr, true);
}

status_t BLooper::PostMessage(BMessage* message)
{
    return post(message, nullptr, nullptr, true);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
    BMessage message(command);
    return post(&message, handler, replyTo, false);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
    return post(message, handler, replyTo, false);
}

status_t BLooper::post(BMessage* message, BHandler* handler, BHandler* replyTo, bool toLooper)
{
    if (!message)
        return B_BAD_VALUE;
    BMessenger target;
    if (toLooper) {
        target = BMessenger::FromTokens(Token(), Token());
    } else if (handler) {
        if (handler->Looper() != this)
            return B_MISMATCHED_VALUES;
        target = BMessenger::FromTokens(Token(), handler->Token());
    } else {
        // The token -1 means no fixed target: resolve_target picks the preferred handler when the
        // message is dispatched, so a change made while it is queued still counts.
        target = BMessenger::FromTokens(Token(), -1);
    }
    BPrivate::MessageDelivery::Options options;
    if (replyTo)
        options.reply_to.SetTo(replyTo);
    return BPrivate::MessageDelivery::Send(target, *message, options, 0);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
    // Only a quit request aimed at the looper itself is handled here; one sent to another handler
    // reaches its MessageReceived as an ordinary message. The reply goes out before Quit(), which
    // may begin tearing the looper down.
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        const bool quit = QuitRequested();
        if (message->IsSourceWaiting()) {
            BMessage reply(B_REPLY);
            reply.AddBool("result", quit);
            message->SendReply(&reply);
        }
        if (quit)
            Quit();
        return;
    }
    handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
    BHandler::MessageReceived(message);
}

BMessage* BLooper::CurrentMessage() const
{
    if (find_thread(nullptr) != m_state->thread)
        return nullptr;
    return m_state->current;
}

BMessage* BLooper::DetachCurrentMessage()
{
    if (find_thread(nullptr) != m_state->thread)
        return nullptr;
    BMessage* message = m_state->current;
    // dispatch_one deletes the message only while current still points to it, so clearing it hands
    // ownership to the caller. A second call in the same dispatch returns null.
    m_state->current = nullptr;
    return message;
}

BMessageQueue* BLooper::MessageQueue() const
{
    return m_state->port->Queue();
}

bool BLooper::IsMessageWaiting() const
{
    return m_state->port->CountQueued() > 0;
}

void BLooper::AddHandler(BHandler* handler)
{
    // A handler that already has a looper is ignored, even if it is this one, so it must leave its
    // old looper first and cannot be listed twice.
    if (!handler || handler->Looper())
        return;
    m_state->handlers.push_back(handler);
    handler->set_looper(this);
    if (!handler->NextHandler())
        handler->SetNextHandler(this);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    if (!handler || handler == this)
        return false;
    auto& handlers = m_state->handlers;
    auto found = std::find(handlers.begin(), handlers.end(), handler);
    if (found == handlers.end())
        return false;
    handlers.erase(found);
    handler->set_looper(nullptr);
    // Undoes the link AddHandler may have made; a next handler other than this looper stays.
    if (handler->NextHandler() == this)
        handler->SetNextHandler(nullptr);
    // Without this, messages with token -1 would still go to the removed handler; with null they
    // go to the looper.
    if (m_state->preferred == handler)
        m_state->preferred = nullptr;
    return true;
}

int32 BLooper::CountHandlers() const
{
    return (int32)m_state->handlers.size();
}

BHandler* BLooper::HandlerAt(int32 index) const
{
    if (index < 0 || index >= CountHandlers())
        return nullptr;
    return m_state->handlers[index];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
    const auto& handlers = m_state->handlers;
    auto found = std::find(handlers.begin(), handlers.end(), handler);
    return found == handlers.end() ? -1 : (int32)(found - handlers.begin());
}

BHandler* BLooper::PreferredHandler() const
{
    return m_state->preferred;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
    m_state->preferred = handler && IndexOf(handler) >= 0 ? handler : nullptr;
}

bool BLooper::QuitRequested()
{
    return true;
}

bool BLooper::Lock()
{
    // Asks the registry by address and does not read m_state, so a stale pointer gives false
    // instead of a read of freed memory. The shared reference keeps the lock alive while this
    // thread waits.
    std::shared_ptr<LooperPort> port = HandlerRegistry::PortOf(this);
    return port && port->Lock().Acquire(B_INFINITE_TIMEOUT) == B_OK;
}

void BLooper::Unlock()
{
    // Once released, the lock's next owner may delete the looper; the port
    // and its lock stay alive through this reference until Release returns.
    std::shared_ptr<LooperPort> port = m_state->port;
    port->Lock().Release();
}

bool BLooper::IsLocked() const
{
    std::shared_ptr<LooperPort> port = HandlerRegistry::PortOf(this);
    return port && port->Lock().IsOwnedByCaller();
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
    std::shared_ptr<LooperPort> port = HandlerRegistry::PortOf(this);
    if (!port)
        return B_BAD_VALUE;
    return port->Lock().Acquire(timeout);
}

thread_id BLooper::Thread() const
{
    return m_state->thread;
}

team_id BLooper::Team() const
{
    return (team_id)getpid();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
    return HandlerRegistry::LooperForThread(thread);
}

thread_id BLooper::LockingThread() const
{
    return m_state->port->Lock().Owner();
}

int32 BLooper::CountLocks() const
{
    return m_state->port->Lock().Count();
}

void BLooper::AddCommonFilter(BMessageFilter* filter)
{
    if (!filter)
        return;
    if (!m_state->common_filters)
        m_state->common_filters = new BList;
    // New filters go last, and apply_filters walks the list from the front, so an earlier filter
    // can skip the message or change its target before a later one sees it.
    m_state->common_filters->AddItem(filter);
    filter->m_looper = this;
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter)
{
    if (!m_state->common_filters || !m_state->common_filters->RemoveItem(filter))
        return false;
    filter->m_looper = nullptr;
    return true;
}

void BLooper::SetCommonFilterList(BList* filters)
{
    if (filters == m_state->common_filters)
        return;
    delete_filter_list(m_state->common_filters);
    m_state->common_filters = filters;
    if (!filters)
        return;
    for (int32 index = 0; index < filters->CountItems(); index++)
        static_cast<BMessageFilter*>(filters->ItemAtFast(index))->m_looper = this;
}

BList* BLooper::CommonFilterList() const
{
    return m_state->common_filters;
}

void BLooper::delete_queued()
{
    // Close() hands over what was still queued, and it must be deleted here. A quit on the
    // looper's own thread comes through here twice, first in Quit() and then in the destructor.
    for (BMessage* message : m_state->port->Close())
        delete message;
}
