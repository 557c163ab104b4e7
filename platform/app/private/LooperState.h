#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <OS.h>

class BHandler;
class BList;
class BMessage;

namespace BPrivate {

class LooperPort;

// The private state of a BLooper. Apart from the port, which has its own
// locking, it is touched with the looper's lock held or, for the fields
// marked so, only by the thread that starts or quits the looper.
class LooperState
{
public:
    std::shared_ptr<LooperPort> port;
    int32 priority = 0;
    int32 capacity = 0;

    std::vector<BHandler*> handlers;
    BHandler* preferred = nullptr;
    BList* common_filters = nullptr;

    // The message being dispatched; null when none or detached.
    BMessage* current = nullptr;
    // How deeply the dispatching thread is inside DispatchWaitingMessages.
    int32 dispatch_depth = 0;

    // Set by Run() or RunOnCurrentThread(), before the thread dispatches.
    thread_id thread = -1;
    bool running = false;
    bool on_current_thread = false;
    // The constructing thread still holds the lock taken at construction.
    bool construction_lock = true;
    // Quit() was called; read by a driving event loop between messages.
    std::atomic<bool> quitting{false};
    // Quit() on the looper's own thread: end after the current message.
    bool end_after_dispatch = false;
    // Another thread ended the looper's thread and waited for it.
    bool thread_ended = false;
};

} // namespace BPrivate
