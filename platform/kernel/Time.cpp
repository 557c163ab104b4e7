// Clocks of the kernel services.

#include "OS.h"

#include <ctime>

// Reads the monotonic clock in microseconds and the wall clock in whole seconds.
bigtime_t system_time()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (bigtime_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

uint32 real_time_clock()
{
    return (uint32)time(nullptr);
}
