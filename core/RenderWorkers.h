#pragma once

#include <SupportDefs.h>

// A small pool of persistent threads, one per processor beyond the caller's,
// for whole-image renders: the caller splits its work into independent
// pieces (row bands) and the pool runs them side by side. The threads are
// started by the first Run and live until the library is unloaded; Run never
// creates threads or allocates after that.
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
    static void Run(int32 count, task_function task, void* data);

    // The threads that take part in a Run: the workers plus the caller.
    static int32 ThreadCount();
};
