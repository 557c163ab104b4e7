#pragma once

namespace BPrivate {
// Waits until every spawned thread that has ended so far is really gone,
// its thread-local data destroyed: for the application before the process
// may end. Threads still running are not waited for.
void wait_for_ended_threads();
} // namespace BPrivate
