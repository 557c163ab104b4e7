#include "host/QxTicker.h"

QxTicker::QxTicker(QxDirectDrawer* drawer, bigtime_t interval, uint64 steps, int32 id, float from,
                   float to, qx_tick_callback callback)
    : m_drawer(drawer), m_interval(interval), m_remaining(steps), m_total(steps), m_id(id),
      m_callback(callback), m_from(from), m_to(to)
{
    if (steps != 0)
        start();
}

QxTicker::~QxTicker()
{
    end_thread();
}

void QxTicker::Restart(bigtime_t interval, uint64 steps, int32 id, float from, float to,
                       qx_tick_callback callback)
{
    end_thread();
    m_interval = interval;
    m_remaining = steps;
    m_total = steps;
    m_id = id;
    m_from = from;
    m_to = to;
    m_callback = callback;
    if (steps != 0)
        start();
}

void QxTicker::Stop()
{
    m_running.store(false);
}

float QxTicker::ValueAt(uint64 step, uint64 total, float from, float to)
{
    if (total <= 1)
        return to;
    return (float)(from + (double)(to - from) * (double)step / (double)(total - 1));
}

void QxTicker::start()
{
    m_generation.fetch_add(1);
    m_running.store(true);
    m_thread = spawn_thread(thread_entry, "QxTicker", B_NORMAL_PRIORITY, this);
    if (m_thread < 0) {
        m_running.store(false);
        return;
    }
    resume_thread(m_thread);
}

// Killing wakes a step that snoozes or waits for the host's lock; the
// thread's result is collected so that its id is released.
void QxTicker::end_thread()
{
    m_running.store(false);
    if (m_thread < 0)
        return;
    if (m_thread != find_thread(nullptr)) {
        kill_thread(m_thread);
        wait_for_thread(m_thread, nullptr);
    }
    m_thread = -1;
}

status_t QxTicker::thread_entry(void* data)
{
    static_cast<QxTicker*>(data)->run();
    return B_OK;
}

// A step may restart its own ticker (its callback calls StartTicker with the
// same id): the thread then leaves the members to the new run at once.
void QxTicker::run()
{
    uint64 generation = m_generation.load();
    bigtime_t t = system_time();
    while (m_running.load() && m_remaining > 0) {
        uint64 step = m_total - m_remaining;
        float value = ValueAt(step, m_total, m_from, m_to);
        if (m_callback != nullptr)
            m_callback(m_drawer, m_id, step, value);
        else
            m_drawer->TickRoutine(m_id, step, value);
        if (m_generation.load() != generation)
            return;
        m_remaining--;
        if (m_remaining == 0)
            break;
        snooze_until(t + m_interval, B_SYSTEM_TIMEBASE);
        t = system_time();
    }
}
