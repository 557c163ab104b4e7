#pragma once

// Drives one animation of a drawer on a thread of its own: steps values from
// `from` to `to` in `steps` steps, one every `interval` microseconds, the
// first at once. Each step calls the callback when there is one, else the
// drawer's TickRoutine, on the ticker thread without any lock.
//
// Step k of n delivers from + (to - from) * k / (n - 1); a ticker of one step
// delivers `to` at once (it is an animation that has already arrived).
//
// Threads: the constructor, Restart, Stop and the destructor are called by
// the drawer's owner (usually with the host window locked). Restart and the
// destructor end the running thread and wait for it; a step that waits for
// the window lock through QxBitmapView::Lock gives up when the ticker is
// ended, so neither waits on a thread that waits for the caller's lock.

#include <atomic>

#include <OS.h>
#include <SupportDefs.h>

#include "host/QxDirectDrawer.h"

class QxTicker
{
public:
    // Starts at once unless steps is 0.
    QxTicker(QxDirectDrawer* drawer, bigtime_t interval, uint64 steps, int32 id, float from,
             float to, qx_tick_callback callback);
    ~QxTicker();

    QxTicker(const QxTicker&) = delete;
    QxTicker& operator=(const QxTicker&) = delete;

    // Ends the running thread, takes the new values and starts again.
    void Restart(bigtime_t interval, uint64 steps, int32 id, float from, float to,
                 qx_tick_callback callback);
    // The thread ends after its current step.
    void Stop();

    bool IsRunning() const { return m_running.load(); }
    int32 Id() const { return m_id; }

    // The value of step k of total (see above).
    static float ValueAt(uint64 step, uint64 total, float from, float to);

private:
    static status_t thread_entry(void* data);
    void run();
    void start();
    void end_thread();

    std::atomic<bool> m_running{false};
    std::atomic<uint64> m_generation{0};
    thread_id m_thread = -1;
    QxDirectDrawer* m_drawer;
    bigtime_t m_interval;
    uint64 m_remaining;
    uint64 m_total;
    int32 m_id;
    qx_tick_callback m_callback;
    float m_from;
    float m_to;
};
