/*
 * Computes elapsed time as the current time minus m_start, with m_suspend_time standing in for the
 * current time during a suspension. Resume() moves m_start forward by the length of the pause, so
 * pauses drop out without a separate total. Laps are readings of the same value, kept for the
 * destructor to print.
 */
#include "StopWatch.h"

#include <cstdio>
#include <cstring>

#include <OS.h>

namespace {

// m_suspend_time is 0 while running; a suspension never records 0.
bigtime_t suspend_stamp()
{
    bigtime_t now = system_time();
    return now > 0 ? now : 1;
}

} // namespace

BStopWatch::BStopWatch(const char* name, bool silent) : m_silent(silent)
{
    size_t length = name ? strnlen(name, sizeof(m_name) - 1) : 0;
    if (length > 0)
        std::memcpy(m_name, name, length);
    m_name[length] = '\0';
    // Has to be set before Reset(), which reads it to decide whether the watch is suspended.
    m_suspend_time = 0;
    Reset();
}

BStopWatch::~BStopWatch()
{
    if (m_silent)
        return;
    std::printf("StopWatch \"%s\": %" B_PRId64 " usecs.\n", m_name, ElapsedTime());
    for (int32 lap = 0; lap < m_lap && lap < 10; lap++)
        std::printf("    lap %" B_PRId32 ": %" B_PRId64 " usecs.\n", lap + 1, m_laps[lap]);
    std::fflush(stdout);
}

void BStopWatch::Suspend()
{
    if (m_suspend_time == 0)
        m_suspend_time = suspend_stamp();
}

void BStopWatch::Resume()
{
    if (m_suspend_time == 0)
        return;
    // Started at 100, suspended at 150 and resumed at 180, m_start becomes 130, so the watch reads
    // 50 straight after.
    m_start += system_time() - m_suspend_time;
    m_suspend_time = 0;
}

bigtime_t BStopWatch::Lap()
{
    bigtime_t elapsed = ElapsedTime();
    // Past ten laps the last one is overwritten.
    m_laps[m_lap < 10 ? m_lap : 9] = elapsed;
    if (m_lap < 10)
        m_lap++;
    return elapsed;
}

bigtime_t BStopWatch::ElapsedTime() const
{
    return (m_suspend_time != 0 ? m_suspend_time : system_time()) - m_start;
}

void BStopWatch::Reset()
{
    // Uses suspend_stamp() because the value may be copied to m_suspend_time, where 0 would mean
    // running.
    m_start = suspend_stamp();
    // A suspended watch stays suspended, at zero.
    if (m_suspend_time != 0)
        m_suspend_time = m_start;
    m_lap = 0;
    for (bigtime_t& lap : m_laps)
        lap = 0;
}
