/*
 * Carries messages between threads: a looper port is a bounded queue, a reply port holds a single
 * answer. Both take over a message only when Deliver() returns B_OK; on an error it stays the
 * caller's. Senders sleep until there is room, and the dispatching side until a message or a stop
 * comes. Stop() ends dispatching but still lets messages in, while Close() refuses new ones and
 * hands those left to its caller.
 */
#include "Ports.h"

#include <chrono>

#include <Looper.h>
#include <Message.h>

namespace BPrivate {

namespace {

std::chrono::steady_clock::time_point time_point_of(bigtime_t deadline)
{
    // steady_clock is CLOCK_MONOTONIC, the clock of system_time().
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline));
}

} // namespace

// At time 1000000 a timeout of 5000 gives 1005000. The limit is compared by subtraction, so a huge
// timeout cannot overflow the sum.
bigtime_t deadline_for(bigtime_t timeout)
{
    if (timeout < 0)
        return kNeverDeadline;
    bigtime_t now = system_time();
    if (timeout >= kNeverDeadline - now)
        return kNeverDeadline;
    return now + timeout;
}

// At least 1, since with 0 an open port would never have room and an unbounded send would block
// until it closed.
LooperPort::LooperPort(int32 capacity) : m_capacity(capacity > 0 ? capacity : 1) {}

LooperPort::~LooperPort() = default;

status_t LooperPort::Deliver(BMessage* message, bigtime_t timeout)
{
    BLooper* announce = nullptr;
    {
        std::unique_lock<std::recursive_mutex> guard(m_queue.m_mutex);
        if (!m_open)
            return B_BAD_PORT_ID;
        // A closed port counts as having room so that closing wakes blocked senders; m_open is
        // therefore read again after the wait.
        auto hasRoom = [this] { return !m_open || (int32)m_queue.m_messages.size() < m_capacity; };
        if (!hasRoom()) {
            if (timeout == 0)
                return B_WOULD_BLOCK;
            const bigtime_t deadline = deadline_for(timeout);
            if (deadline >= kNeverDeadline)
                m_room.wait(guard, hasRoom);
            else if (!m_room.wait_until(guard, time_point_of(deadline), hasRoom))
                return B_TIMED_OUT;
            if (!m_open)
                return B_BAD_PORT_ID;
        }
        m_queue.m_messages.push_back(message);
        if (m_announce) {
            // Counted under the mutex but called without it: Close() cannot return while
            // MessageQueued() is still running on the looper.
            announce = m_announce;
            m_announcing++;
        }
    }
    m_arrived.notify_all();
    if (announce) {
        announce->MessageQueued();
        {
            std::lock_guard<std::recursive_mutex> guard(m_queue.m_mutex);
            m_announcing--;
        }
        m_room.notify_all();
    }
    return B_OK;
}

bool LooperPort::IsOpen() const
{
    return m_open;
}

bool LooperPort::WaitForMessage()
{
    std::unique_lock<std::recursive_mutex> guard(m_queue.m_mutex);
    m_arrived.wait(guard,
                   [this] { return m_stopping || (!m_held && !m_queue.m_messages.empty()); });
    // Stopping wins over queued messages. The message is only seen here, not taken, so TakeNext()
    // may still find the queue empty.
    return !m_stopping;
}

void LooperPort::HoldDispatch(bool hold)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_queue.m_mutex);
        m_held = hold;
    }
    m_arrived.notify_all();
}

BMessage* LooperPort::TakeNext()
{
    BMessage* message = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(m_queue.m_mutex);
        if (m_queue.m_messages.empty())
            return nullptr;
        message = m_queue.m_messages.front();
        m_queue.m_messages.pop_front();
    }
    m_room.notify_all();
    return message;
}

int32 LooperPort::CountQueued() const
{
    return m_queue.CountMessages();
}

void LooperPort::Stop()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_queue.m_mutex);
        m_stopping = true;
    }
    m_arrived.notify_all();
    m_lock.SetQuitting();
}

std::vector<BMessage*> LooperPort::Close()
{
    std::vector<BMessage*> left;
    {
        std::unique_lock<std::recursive_mutex> guard(m_queue.m_mutex);
        m_open = false;
        m_stopping = true;
        m_announce = nullptr;
        m_room.notify_all();
        m_room.wait(guard, [this] { return m_announcing == 0; });
        // Handed back rather than deleted here, because deleting a message may send a reply, which
        // must not happen under the mutex.
        left.assign(m_queue.m_messages.begin(), m_queue.m_messages.end());
        m_queue.m_messages.clear();
    }
    m_arrived.notify_all();
    m_lock.SetQuitting();
    return left;
}

void LooperPort::AnnounceTo(BLooper* looper)
{
    std::lock_guard<std::recursive_mutex> guard(m_queue.m_mutex);
    // Ignored once closed, so the port does not regain the looper pointer that Close() cleared.
    if (m_open)
        m_announce = looper;
}

ReplyPort::~ReplyPort()
{
    delete m_reply;
}

status_t ReplyPort::Deliver(BMessage* message)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_open)
            return B_BAD_PORT_ID;
        // m_taken keeps a second answer out even after Wait() has emptied m_reply.
        if (m_reply || m_taken)
            return B_DUPLICATE_REPLY;
        m_reply = message;
    }
    m_arrived.notify_all();
    return B_OK;
}

BMessage* ReplyPort::Wait(bigtime_t timeout)
{
    std::unique_lock<std::mutex> guard(m_mutex);
    auto arrived = [this] { return m_reply != nullptr || !m_open; };
    const bigtime_t deadline = deadline_for(timeout);
    if (deadline >= kNeverDeadline)
        m_arrived.wait(guard, arrived);
    else
        m_arrived.wait_until(guard, time_point_of(deadline), arrived);
    // Still null when the wait ran out; otherwise the caller now owns the reply.
    BMessage* reply = m_reply;
    m_reply = nullptr;
    if (reply)
        m_taken = true;
    return reply;
}

BMessage* ReplyPort::Close()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_open = false;
    BMessage* late = m_reply;
    m_reply = nullptr;
    return late;
}

} // namespace BPrivate
