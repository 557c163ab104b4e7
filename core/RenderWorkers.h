#pragma once

#include <SupportDefs.h>

#include "RenderWorkersBudget.h"

// A small pool of persistent threads for whole-image renders: the caller
// splits its work into independent pieces (row bands) and the pool runs them
// side by side, the caller's thread taking part. As many threads take part as
// the process may keep busy (RenderWorkersBudget: the affinity mask and the
// control group's CPU quota), re-read at most once a second while renders
// run, so a changed mask or quota is followed; threads are started when the
// pool is first used and when the budget grows, and live until the library is
// unloaded. Run never allocates.
//
// Any thread may call Run. The pool runs one job at a time: a Run that finds
// it busy (another thread's job, or a task calling Run itself) runs its pieces
// on the calling thread instead, so Run never waits for someone else's job.
class RenderWorkers
{
public:
    typedef void (*task_function)(int32 index, void* data);

    // Calls task(index, data) once for every index in [0, count), on the
    // pool's threads and the calling thread, in no particular order; returns
    // when every call has returned. Tasks must not depend on one another.
    // A single piece, or a budget of one processor, runs on the caller.
    static void Run(int32 count, task_function task, void* data);

    // The threads that take part in a Run: the workers plus the caller.
    static int32 ThreadCount();

    // Reads the budget again now, from the calling thread's affinity mask.
    static void Refresh();

    // Where the control groups are read from (tests); refreshes.
    static void SetBudgetSources(const RenderWorkersBudget::Sources& sources);
};
