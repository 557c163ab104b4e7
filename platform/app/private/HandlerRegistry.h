#pragma once

#include <memory>

#include <OS.h>

class BHandler;
class BLooper;

namespace BPrivate {

class LooperPort;
class ReplyPort;

// The process-wide tokens of handlers, loopers and reply ports. Messengers
// hold tokens rather than pointers and find their targets here, so they
// stay safe after a target is deleted. Also maps threads to their loopers.
//
// One mutex guards it; nothing is called back while it is held, and ports
// leave it only after the mutex is released (deleting a port may delete
// messages, which may send replies).
class HandlerRegistry
{
public:
    // A new token for the handler, in no looper yet.
    static int32 AddHandler(BHandler* handler);
    static void Remove(int32 token);
    // looperToken -1: the handler left its looper.
    static void SetHandlerLooper(int32 handlerToken, int32 looperToken);

    // The looper's own handler token becomes the address of its port.
    static void AddLooper(BLooper* looper, int32 token, std::shared_ptr<LooperPort> port);
    static void RemoveLooper(BLooper* looper, int32 token);
    static void SetLooperThread(BLooper* looper, thread_id thread);
    static std::shared_ptr<LooperPort> PortOf(const BLooper* looper);
    static BLooper* LooperForThread(thread_id thread);

    static int32 AddReplyPort(std::shared_ptr<ReplyPort> port);

    struct Target
    {
        std::shared_ptr<LooperPort> looper_port;
        std::shared_ptr<ReplyPort> reply_port;
        BLooper* looper = nullptr;
        // Null for the looper's preferred handler (handler token -1).
        BHandler* handler = nullptr;
    };
    // B_OK; B_BAD_PORT_ID when no open looper or reply port has the looper
    // token; B_BAD_HANDLER when the handler is gone or in another looper.
    static status_t Resolve(int32 looperToken, int32 handlerToken, Target* target);
};

} // namespace BPrivate
