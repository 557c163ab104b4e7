#pragma once

#include "SupportDefs.h"

// Measures elapsed time from construction; unless silent, the destructor
// prints "StopWatch \"name\": N usecs." to standard output.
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
