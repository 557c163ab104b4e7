// The running side of BLooper: its thread, dispatching, quitting, and the
// loop driven by another event loop.

#include "Looper.h"

#include <memory>
#include <vector>

#include <List.h>
#include <Message.h>
#include <MessageFilter.h>

#include "private/HandlerRegistry.h"
#include "private/LooperState.h"
#include "private/MessageDelivery.h"
#include "private/Ports.h"

using BPrivate::HandlerRegistry;
using BPrivate::LooperPort;
using BPrivate::LooperState;

namespace {

// Retargeting filters may hand a message on from handler to handler; past
// this many hand-overs the last target gets it without more filtering.
constexpr int32 kMaxRetargets = 8;

bool filter_applies(BMessageFilter* filter, const BMessage* message)
{
    if (!filter->FiltersAnyCommand() && filter->Command() != message->what)
        return false;
    const BPrivate::MessageDelivery* delivery = BPrivate::MessageDelivery::Of(message);
    const bool dropped = delivery && delivery->dropped;
    if (filter->MessageDelivery() == B_DROPPED_DELIVERY && !dropped)
        return false;
    if (filter->MessageDelivery() == B_PROGRAMMED_DELIVERY && dropped)
        return false;
    // Every message comes from this process.
    return filter->MessageSource() != B_REMOTE_SOURCE;
}

// How deep the calling thread is in dispatching messages, and the loopers it
// started holding their dispatch, released when its outermost dispatch ends.
thread_local int32 t_dispatch_depth = 0;
thread_local std::vector<std::shared_ptr<BPrivate::LooperPort>> t_held_ports;

void release_held_ports()
{
    std::vector<std::shared_ptr<BPrivate::LooperPort>> held;
    held.swap(t_held_ports);
    for (const std::shared_ptr<BPrivate::LooperPort>& port : held)
        port->HoldDispatch(false);
}

// The looper's construction lock goes with the first start, when the
// starting thread is the one that holds it.
void release_construction_lock(LooperState& state)
{
    if (!state.construction_lock || !state.port->Lock().IsOwnedByCaller())
        return;
    state.construction_lock = false;
    state.port->Lock().Release();
}

} // namespace

thread_id BLooper::Run()
{
    LooperState& state = *m_state;
    if (state.running)
        return B_ALREADY_RUNNING;
    thread_id thread = spawn_thread(thread_main, Name() ? Name() : "looper", state.priority, this);
    if (thread < 0)
        return thread;
    state.thread = thread;
    state.running = true;
    HandlerRegistry::SetLooperThread(this, thread);
    release_construction_lock(state);
    resume_thread(thread);
    return thread;
}

thread_id BLooper::RunHoldingDispatch()
{
    if (t_dispatch_depth == 0)
        return Run();
    std::shared_ptr<LooperPort> port = m_state->port;
    port->HoldDispatch(true);
    thread_id thread = Run();
    if (thread < 0) {
        port->HoldDispatch(false);
        return thread;
    }
    t_held_ports.push_back(port);
    return thread;
}

void BLooper::ReleaseDispatch()
{
    m_state->port->HoldDispatch(false);
}

status_t BLooper::thread_main(void* data)
{
    // The looper stays alive while this thread may touch it: only this
    // thread deletes it, or another thread after waiting for this one.
    BLooper* looper = static_cast<BLooper*>(data);
    std::shared_ptr<LooperPort> port = looper->m_state->port;
    for (;;) {
        if (!port->WaitForMessage())
            return B_OK;
        if (port->Lock().Acquire(B_INFINITE_TIMEOUT, true) != B_OK)
            return B_OK;
        BMessage* message = port->TakeNext();
        if (!message) {
            port->Lock().Release();
            continue;
        }
        looper->dispatch_one(message);
        if (looper->m_state->end_after_dispatch) {
            // Quit() on this thread: the lock is still held, and goes with
            // the looper.
            delete looper;
            return B_OK;
        }
        port->Lock().Release();
    }
}

void BLooper::dispatch_one(BMessage* message)
{
    LooperState& state = *m_state;
    t_dispatch_depth++;
    BMessage* outer = state.current;
    state.current = message;
    BHandler* target = resolve_target(message);
    target = apply_filters(state.common_filters, message, target);
    BHandler* filtered = nullptr;
    for (int32 round = 0; target && target != filtered && round < kMaxRetargets; round++) {
        if (target->Looper() != this) {
            target = nullptr;
            break;
        }
        filtered = target;
        target = apply_filters(target->FilterList(), message, target);
    }
    if (target && target->Looper() == this)
        DispatchMessage(message, target);
    if (state.current == message)
        delete message;
    state.current = outer;
    // The looper may be gone now (a quit on its own thread): only the
    // thread's own state is touched.
    if (--t_dispatch_depth == 0 && !t_held_ports.empty())
        release_held_ports();
}

BHandler* BLooper::resolve_target(BMessage* message)
{
    const BPrivate::MessageDelivery* delivery = BPrivate::MessageDelivery::Of(message);
    const int32 token = delivery ? delivery->target_token : Token();
    if (token < 0)
        return m_state->preferred ? m_state->preferred : this;
    for (BHandler* handler : m_state->handlers) {
        if (handler->Token() == token)
            return handler;
    }
    // The handler left the looper after the message was sent.
    return nullptr;
}

BHandler* BLooper::apply_filters(BList* filters, BMessage* message, BHandler* target)
{
    if (!filters)
        return target;
    for (int32 index = 0; target && index < filters->CountItems(); index++) {
        auto* filter = static_cast<BMessageFilter*>(filters->ItemAt(index));
        if (!filter || !filter_applies(filter, message))
            continue;
        const filter_result result = filter->m_hook ? filter->m_hook(message, &target, filter)
                                                    : filter->Filter(message, &target);
        if (result == B_SKIP_MESSAGE)
            return nullptr;
    }
    return target;
}

void BLooper::Quit()
{
    LooperState& state = *m_state;
    if (!IsLocked() && !Lock())
        return;
    state.quitting = true;
    if (!state.running) {
        delete this;
        return;
    }
    if (state.on_current_thread) {
        delete_queued();
        StopRunning();
        return;
    }
    if (find_thread(nullptr) == state.thread) {
        state.end_after_dispatch = true;
        delete_queued();
        return;
    }
    stop_thread();
    delete this;
}

void BLooper::stop_thread()
{
    LooperState& state = *m_state;
    if (state.thread < 0 || state.thread_ended)
        return;
    // The thread gives up waiting for messages and for the lock, which the
    // caller may hold, so waiting for it cannot deadlock on the lock.
    state.port->Stop();
    wait_for_thread(state.thread, nullptr);
    state.thread_ended = true;
}

status_t BLooper::RunOnCurrentThread()
{
    LooperState& state = *m_state;
    if (state.running)
        return B_ALREADY_RUNNING;
    state.thread = find_thread(nullptr);
    state.running = true;
    state.on_current_thread = true;
    HandlerRegistry::SetLooperThread(this, state.thread);
    release_construction_lock(state);
    state.port->AnnounceTo(this);
    if (state.port->CountQueued() > 0)
        MessageQueued();
    return B_OK;
}

void BLooper::MessageQueued() {}

void BLooper::StopRunning() {}

int32 BLooper::DispatchWaitingMessages()
{
    LooperState& state = *m_state;
    if (!state.on_current_thread || find_thread(nullptr) != state.thread)
        return 0;
    if (state.dispatch_depth > 0)
        return 0;
    LooperPort& port = *state.port;
    const int32 waiting = port.CountQueued();
    int32 dispatched = 0;
    state.dispatch_depth++;
    while (dispatched < waiting && !state.quitting) {
        if (port.Lock().Acquire(B_INFINITE_TIMEOUT, true) != B_OK)
            break;
        BMessage* message = port.TakeNext();
        if (!message) {
            port.Lock().Release();
            break;
        }
        dispatch_one(message);
        dispatched++;
        port.Lock().Release();
    }
    state.dispatch_depth--;
    if (!state.quitting && port.CountQueued() > 0)
        MessageQueued();
    return dispatched;
}
