#pragma once

#include "SupportDefs.h"

// Measures elapsed time from construction, leaving out the time it was
// suspended; unless silent, the destructor prints "StopWatch \"name\": N usecs."
// to standard output, followed by a line for each lap taken. Lap() records the
// elapsed time (up to ten laps) and returns it. Reset() starts again from
// zero, staying suspended when it was. One thread uses a watch at a time.
class BStopWatch
{
public:
    BStopWatch(const char* name, bool silent = false);
    ~BStopWatch();

    void Suspend();
    void Resume();
    bigtime_t Lap();
    bigtime_t ElapsedTime() const;
    void Reset();
    const char* Name() const { return m_name; }

private:
    BStopWatch(const BStopWatch&) = delete;
    BStopWatch& operator=(const BStopWatch&) = delete;

    bigtime_t m_start;
    bigtime_t m_suspend_time;
    bigtime_t m_laps[10];
    int32 m_lap;
    char m_name[64];
    bool m_silent;
};
