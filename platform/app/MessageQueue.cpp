/*
 * Keeps message pointers in arrival order: AddMessage appends, NextMessage takes from the front,
 * and ownership moves with the pointer. Outside the destructor, the methods that touch the list
 * hold the same recursive mutex as Lock(), so a thread inside Lock() can still call them while
 * other threads wait. m_owner and m_count record only explicit Lock() calls, which is how IsLocked
 * and Unlock recognise the holder.
 */
#include "MessageQueue.h"

#include <algorithm>

#include <Message.h>

BMessageQueue::BMessageQueue() = default;

BMessageQueue::~BMessageQueue()
{
    for (BMessage* message : m_messages)
        delete message;
}

void BMessageQueue::AddMessage(BMessage* message)
{
    if (!message)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    m_messages.push_back(message);
}

void BMessageQueue::RemoveMessage(BMessage* message)
{
    // Compares pointers, not contents. A message that is not in the queue leaves it unchanged.
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    auto found = std::find(m_messages.begin(), m_messages.end(), message);
    if (found != m_messages.end())
        m_messages.erase(found);
}

BMessage* BMessageQueue::NextMessage()
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (m_messages.empty())
        return nullptr;
    BMessage* message = m_messages.front();
    m_messages.pop_front();
    return message;
}

bool BMessageQueue::IsNextMessage(const BMessage* message) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return !m_messages.empty() && m_messages.front() == message;
}

int32 BMessageQueue::CountMessages() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return (int32)m_messages.size();
}

bool BMessageQueue::IsEmpty() const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    return m_messages.empty();
}

BMessage* BMessageQueue::FindMessage(int32 index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (index < 0 || index >= (int32)m_messages.size())
        return nullptr;
    return m_messages[index];
}

BMessage* BMessageQueue::FindMessage(uint32 what, int32 index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_mutex);
    if (index < 0)
        return nullptr;
    for (BMessage* message : m_messages) {
        // The index counts down only on a matching what, as && skips the decrement otherwise. With
        // codes A, B, A and index 1, the first A lowers it to 0, B leaves it alone and the second
        // A is returned.
        if (message->what == what && index-- == 0)
            return message;
    }
    return nullptr;
}

bool BMessageQueue::Lock()
{
    m_mutex.lock();
    m_owner = find_thread(nullptr);
    m_count++;
    return true;
}

void BMessageQueue::Unlock()
{
    // A thread that doesn't hold the lock returns here, since unlocking a mutex it doesn't own is
    // undefined.
    if (!IsLocked())
        return;
    // The bookkeeping comes before the unlock, while the mutex still protects it. The owner is
    // cleared only when the outermost Lock() is undone.
    if (--m_count == 0)
        m_owner = -1;
    m_mutex.unlock();
}

bool BMessageQueue::IsLocked() const
{
    // The lock is recursive: trying it succeeds for its owner, fails for
    // others while it is held, and reads an owner of -1 when it is free.
    std::unique_lock<std::recursive_mutex> guard(m_mutex, std::try_to_lock);
    if (!guard.owns_lock())
        return false;
    return m_owner == find_thread(nullptr) && m_count > 0;
}
