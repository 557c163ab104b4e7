/*
 * Maps tokens to handlers, loopers and reply ports, so that code holding only a number can find
 * its target or learn that it is gone. One process-wide registry keeps the entries and two
 * indexes, from looper pointer to port and from thread to looper. AddHandler hands out a token,
 * SetHandlerLooper ties it to a looper, AddLooper attaches a port, and Resolve follows these
 * links. A single mutex guards it all and is not recursive, so nothing run while it is held may
 * call back into the registry.
 */
#include "HandlerRegistry.h"

#include <mutex>
#include <unordered_map>

#include "Ports.h"

namespace BPrivate {

namespace {

// What a token stands for. A looper's entry can carry both a handler and a looper pointer, while a
// reply port has an entry of its own.
struct Entry
{
    BHandler* handler = nullptr;
    // The looper that holds the handler, -1 for none; a looper's own token.
    int32 looper_token = -1;
    // For loopers.
    BLooper* looper = nullptr;
    std::shared_ptr<LooperPort> looper_port;
    // For synchronous senders waiting for a reply.
    std::shared_ptr<ReplyPort> reply_port;
};

struct Registry
{
    std::mutex mutex;
    std::unordered_map<int32, Entry> entries;
    std::unordered_map<const BLooper*, std::shared_ptr<LooperPort>> ports;
    std::unordered_map<thread_id, BLooper*> threads;
    int32 next_token = 1;
};

// Never destroyed: loopers and messengers may be used while the process exits.
Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

// The caller must hold the mutex. Tokens run from 1 to INT32_MAX - 1 and then start again at 1, so
// they are never negative and -1 can mean "none".
int32 new_token(Registry& tokens)
{
    int32 token = tokens.next_token++;
    if (tokens.next_token == INT32_MAX)
        tokens.next_token = 1;
    return token;
}

} // namespace

int32 HandlerRegistry::AddHandler(BHandler* handler)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    int32 token = new_token(tokens);
    tokens.entries[token].handler = handler;
    return token;
}

void HandlerRegistry::Remove(int32 token)
{
    Entry removed;
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    auto found = tokens.entries.find(token);
    if (found == tokens.entries.end())
        return;
    removed = std::move(found->second);
    tokens.entries.erase(found);
    // The ports are released after the mutex, when removed goes.
}

void HandlerRegistry::SetHandlerLooper(int32 handlerToken, int32 looperToken)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    auto found = tokens.entries.find(handlerToken);
    if (found != tokens.entries.end())
        found->second.looper_token = looperToken;
}

// Extends the token's existing entry, keeping a handler pointer already there. As looper_token is
// the looper's own token, the looper also resolves as a handler of itself.
void HandlerRegistry::AddLooper(BLooper* looper, int32 token, std::shared_ptr<LooperPort> port)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    Entry& entry = tokens.entries[token];
    entry.looper = looper;
    entry.looper_token = token;
    entry.looper_port = port;
    tokens.ports[looper] = std::move(port);
}

// Detaches the port, the pointer index and the threads but keeps the entry, which goes with
// Remove. From here on Resolve answers B_BAD_PORT_ID for this token.
void HandlerRegistry::RemoveLooper(BLooper* looper, int32 token)
{
    // Declared before the guard and so destroyed after it: if these are the last references, the
    // port is destroyed with the mutex already released.
    std::shared_ptr<LooperPort> entryPort;
    std::shared_ptr<LooperPort> pointerPort;
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    auto found = tokens.entries.find(token);
    if (found != tokens.entries.end()) {
        entryPort = std::move(found->second.looper_port);
        found->second.looper = nullptr;
    }
    auto port = tokens.ports.find(looper);
    if (port != tokens.ports.end()) {
        pointerPort = std::move(port->second);
        tokens.ports.erase(port);
    }
    // The index is keyed by thread, so finding a looper's threads takes a full walk. erase returns
    // the next iterator, which keeps the loop valid.
    for (auto thread = tokens.threads.begin(); thread != tokens.threads.end();) {
        if (thread->second == looper)
            thread = tokens.threads.erase(thread);
        else
            ++thread;
    }
}

void HandlerRegistry::SetLooperThread(BLooper* looper, thread_id thread)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    tokens.threads[thread] = looper;
}

// The pointer serves only as a key and is not dereferenced, so a looper that has been removed
// simply gives null.
std::shared_ptr<LooperPort> HandlerRegistry::PortOf(const BLooper* looper)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    auto found = tokens.ports.find(looper);
    if (found == tokens.ports.end())
        return nullptr;
    return found->second;
}

BLooper* HandlerRegistry::LooperForThread(thread_id thread)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    auto found = tokens.threads.find(thread);
    return found == tokens.threads.end() ? nullptr : found->second;
}

int32 HandlerRegistry::AddReplyPort(std::shared_ptr<ReplyPort> port)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    int32 token = new_token(tokens);
    tokens.entries[token].reply_port = std::move(port);
    return token;
}

// Turns a token pair into a target under one lock, so both halves come from the same state. The
// target gets its own reference to the port, which keeps the port alive after the mutex is
// released.
status_t HandlerRegistry::Resolve(int32 looperToken, int32 handlerToken, Target* target)
{
    Registry& tokens = registry();
    std::lock_guard<std::mutex> guard(tokens.mutex);
    auto looper = tokens.entries.find(looperToken);
    if (looper == tokens.entries.end())
        return B_BAD_PORT_ID;
    // A reply port has no handlers, so it accepts only a negative handler token.
    if (looper->second.reply_port) {
        if (handlerToken >= 0)
            return B_BAD_HANDLER;
        target->reply_port = looper->second.reply_port;
        return B_OK;
    }
    if (!looper->second.looper_port || !looper->second.looper_port->IsOpen())
        return B_BAD_PORT_ID;
    target->looper_port = looper->second.looper_port;
    target->looper = looper->second.looper;
    if (handlerToken < 0)
        return B_OK;
    // The handler must still belong to this looper. If handler 7 moved from looper 3 to looper 5,
    // the pair 3, 7 fails with B_BAD_HANDLER and 5, 7 succeeds.
    auto handler = tokens.entries.find(handlerToken);
    if (handler == tokens.entries.end() || !handler->second.handler ||
        handler->second.looper_token != looperToken)
        return B_BAD_HANDLER;
    target->handler = handler->second.handler;
    return B_OK;
}

} // namespace BPrivate
