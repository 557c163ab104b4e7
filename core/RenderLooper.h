#pragma once

#include <mutex>

#include <Looper.h>
#include <Rect.h>

class Matter;

// The render thread of one Matter ("renderlooper"): renders requested
// rectangles with Matter::RenderClay in the background and hands each one to
// the matter's draw step (Matter::DrawAsync). Requests that arrive while it is
// rendering are merged into one rectangle, rendered when the current one is
// done, instead of queueing up.
//
// Created and started by the matter's constructor; the matter's destructor
// quits it. RenderAsync, WaitForRenderingCompletes and IsRenderingInProgress
// may be called from any thread; the request state is kept under the
// looper's own request lock.
class RenderLooper : public BLooper
{
public:
    explicit RenderLooper(Matter* matter);
    ~RenderLooper() override;

    void RenderAsync(BRect r);
    void MessageReceived(BMessage* message) override;
    // Returns when every request so far has been rendered.
    void WaitForRenderingCompletes();
    bool IsRenderingInProgress();

private:
    Matter* m_matter;
    bool m_busy;
    bool m_more;
    BRect m_pending;
    std::mutex m_request_lock;
};

// The one message the render looper handles: render the pending rectangle.
#define RENDER_LOOPER_RENDER 'Rend'
