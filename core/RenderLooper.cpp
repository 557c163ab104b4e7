#include "RenderLooper.h"

#include <Message.h>
#include <OS.h>

#include "Matter.h"

RenderLooper::RenderLooper(Matter* matter)
    : BLooper("renderlooper", 10, 100), m_matter(matter), m_busy(false), m_more(false),
      m_pending(0, 0, -1, -1)
{
    Run();
}

RenderLooper::~RenderLooper() = default;

void RenderLooper::RenderAsync(BRect r)
{
    std::lock_guard<std::mutex> lock(m_request_lock);
    if (m_busy) {
        // A rectangle the loop has not taken yet is merged too, so no
        // request is ever dropped.
        m_pending = m_pending.IsValid() ? (m_pending | r) : r;
        m_more = true;
        return;
    }
    m_pending = r;
    m_busy = true;
    if (PostMessage(RENDER_LOOPER_RENDER) != B_OK) {
        // The looper is gone: nothing will render, and nobody must wait.
        m_pending = BRect(0, 0, -1, -1);
        m_busy = false;
    }
}

void RenderLooper::MessageReceived(BMessage* message)
{
    if (message->what != RENDER_LOOPER_RENDER) {
        BLooper::MessageReceived(message);
        return;
    }
    for (;;) {
        BRect r;
        {
            std::lock_guard<std::mutex> lock(m_request_lock);
            m_busy = true;
            r = m_pending;
            // Taken: a request from now on starts a new rectangle.
            m_pending = BRect(0, 0, -1, -1);
            m_more = false;
        }
        m_matter->RenderClay(r);
        m_matter->DrawAsync(r);
        std::lock_guard<std::mutex> lock(m_request_lock);
        if (!m_more) {
            m_busy = false;
            return;
        }
    }
}

void RenderLooper::WaitForRenderingCompletes()
{
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_request_lock);
            if (!m_busy)
                return;
        }
        snooze(10000);
    }
}

bool RenderLooper::IsRenderingInProgress()
{
    std::lock_guard<std::mutex> lock(m_request_lock);
    return m_busy;
}
